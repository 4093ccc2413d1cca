// The question window: two upper-case lines over yes / no (and cancel) or a
// single button; the owner polls the answer, which starts the close once,
// then polls the closed flag and deletes the window.
#pragma once

#include "game/shell/MenuObj.h"

enum AskType
{
    ASK_YES_NO = 0,
    ASK_SINGLE = 1,
    ASK_YES_NO_CANCEL = 2
};

const int kAskTextLength = 80;

class AskWin : public MenuObj
{
public:
    ObjBase* mButtons[3];
    int mAnswer;
    char mFirstText[kAskTextLength + 1];
    char mSecondText[kAskTextLength + 1];
    bool mClosed;
    bool mClosing;
    int mButtonCount;

public:
    AskWin();
    ~AskWin() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    // secondLine may be null.
    void Ask(const char* secondLine, const char* firstLine, int type);
    // -1 until answered: 0 yes, 1 no, 2 cancel or the single button. The
    // first call that finds an answer starts the close.
    int GetAnswer();
    bool IsClosed() const { return mClosed; }

    static void LoadImages();
    // For a message box the owner only waits out: reads its answer and,
    // once it is closed, deletes it and forgets it. False when none is open.
    static bool WaitOut(AskWin*& box);

private:
    ObjBase* AddButton(const char* strip, int cellW, int cellH, int count, int frame, float x, float y, int id);
};
