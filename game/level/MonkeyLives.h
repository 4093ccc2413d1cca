// A battle monkey on the score board: it idles through three animations,
// shoots its blowgun dart at a bug when asked and looks round when the
// player's monkey comes near.
#pragma once

#include "game/shell/ObjBase.h"

class Pea;

class MonkeyLives : public ObjBase
{
public:
    ObjBase* mFlash = nullptr;
    Pea* mPea = nullptr;
    int mMode = 0;

public:
    MonkeyLives();
    ~MonkeyLives() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    static void LoadStrips();
    // True when its dart is in flight (the shot is refused).
    static bool RequestShot(MonkeyLives* monkey);
    static void Alert(MonkeyLives* monkey);
};
