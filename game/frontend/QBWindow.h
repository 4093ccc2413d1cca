// The base of the framed pop-up windows: a tiled frame that pops in with a
// wobble, up to two buttons (OK 100, cancel 101) with hover feedback, a
// close sequence, and the raised minimum hit depth while it lives.
#pragma once

#include "game/shell/MenuObj.h"

enum QBWindowState
{
    QBWINDOW_BUILT = 0,
    QBWINDOW_OPEN = 1,
    QBWINDOW_CLOSED = 2
};

// Live QBWindows; the pause window opens only while it is 0.
extern int gOpenWindowCount;

class QBWindow : public MenuObj
{
public:
    int mOpenSequence;
    int mCloseSequence;
    int mWindowState;
    ObjBase* mOkButton;
    ObjBase* mCancelButton;
    int mButtonMode;

public:
    QBWindow();
    ~QBWindow() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    // Frame of cols x rows tiles; button mode 0 none, 1 OK, else OK and
    // cancel. A window opened with deleteAtEnd deletes itself once closed.
    void Open(int cols, int rows, int buttonMode, bool deleteAtEnd);
    int GetState() const { return mWindowState; }
    // Plays the close sequence (an owner dismissing the window).
    static void Close(QBWindow* window);

protected:
    void BuildSequences(bool deleteAtEnd);
    void MakeButtons(bool withCancel);
    bool IsOpen() const { return mWindowState == QBWINDOW_OPEN; }
};
