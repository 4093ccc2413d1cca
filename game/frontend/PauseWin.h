// The "Paused" window the game widget opens when the application loses the
// focus: it freezes the scene below pause layer 1 once fully shown, and any
// click resumes, after which mouse input is ignored for 45 frames.
#pragma once

#include "game/shell/MenuObj.h"

class PauseWin;

extern PauseWin* gPauseWindow;
extern bool gPauseInForce;
extern bool gPausingEnabled;

class PauseWin : public MenuObj
{
public:
    ObjBase* mButton;
    // The pause in force and the pausing switch under the names the
    // earlier entry point gave them (tests reset them).
    static bool& sPaused;
    static bool& sPausingEnabled;

public:
    PauseWin();
    ~PauseWin() override;
    void OnSequenceEvent(ObjBase* source) override;
    // It plays no hover sequences of its own.
    bool MouseOverChangesNothing() const override { return true; }

    static void LoadImages();
    static void Show();
    static bool IsPaused();
    static void Resume();
    static void EnablePausing();

private:
    void BuildSequences();
    void BuildButton();
};
