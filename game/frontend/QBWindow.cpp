#include "game/frontend/QBWindow.h"

#include "game/frontend/HitDepthStack.h"
#include "game/frontend/MenuAnim.h"
#include "game/frontend/MenuKeys.h"
#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

int gOpenWindowCount = 0;

QBWindow::QBWindow()
    : mOpenSequence(-1), mCloseSequence(-1), mWindowState(QBWINDOW_BUILT), mOkButton(nullptr),
      mCancelButton(nullptr), mButtonMode(0)
{
    ++gOpenWindowCount;
}

QBWindow::~QBWindow()
{
    HitDepthStack::Lower(this);
    if (gOpenWindowCount > 0)
        --gOpenWindowCount;
}

void QBWindow::Open(int cols, int rows, int buttonMode, bool deleteAtEnd)
{
    BuildFrame(cols, rows, 0);
    UpdateWorld();
    HitDepthStack::Raise(this, mWorldParams[PARAM_DEPTH]);
    BuildSequences(deleteAtEnd);
    if (buttonMode == 1)
        MakeButtons(false);
    else if (buttonMode != 0)
    {
        buttonMode = 2;
        MakeButtons(true);
    }
    mButtonMode = buttonMode;
    mWindowState = QBWINDOW_OPEN;
    PlaySequence(mOpenSequence);
    SetEventTarget(this);
}

void QBWindow::BuildSequences(bool deleteAtEnd)
{
    // The wobble adds to the value the interpolation sets each frame; on
    // its own it would add up frame after frame.
    KeyFrame* pop = KeyScale(MakeKey(25), 0.3f);
    pop->AddParamKey(false, PARAM_SCALE_X, 0.3f, MOD_WOBBLE, 1.0f, 1.1f, 0, nullptr);
    pop->AddParamKey(false, PARAM_SCALE_Y, 0.3f, MOD_WOBBLE, 1.0f, 1.1f, 0, nullptr);
    KeyValue(pop, PARAM_ALPHA, -1);
    KeyFrame* shown = KeyValue(KeyScale(MakeKey(200), 0, MOD_SET), PARAM_ALPHA, 0, MOD_SET);
    mOpenSequence = AddSequence(MakeSequence({pop, shown}, true), nullptr);

    KeyFrame* shrink = KeyValue(KeyScale(MakeKey(10), 0), PARAM_ALPHA, 0);
    KeyFrame* gone = KeyValue(KeyScale(MakeKey(1, 1), -1, MOD_SET), PARAM_ALPHA, -1, MOD_SET);
    if (deleteAtEnd)
        gone->SetDeleteAtEnd();
    mCloseSequence = AddSequence(MakeSequence({shrink, gone}, false), nullptr);
}

void QBWindow::MakeButtons(bool withCancel)
{
    float y = mPanel ? mPanel->mHeight / 2 - 127 : 0;
    for (int i = 0; i < (withCancel ? 2 : 1); ++i)
    {
        ObjBase* button = new ObjBase();
        button->SetParent(this, nullptr);
        button->mStrip = LoadAnim("images/menu/usrsel_buttons", 2, false, 367, 95, 4, false);
        button->mObjectId = 100 + i;
        button->SetParam(PARAM_FRAME, 2.0f + i);
        button->SetParam(PARAM_X, withCancel ? (i == 0 ? -247.0f : 247.0f) : 0.0f);
        button->SetParam(PARAM_Y, y);
        button->SetParam(PARAM_DEPTH, 1);
        button->EnableMouse(32, 32);
        button->SetListener(this);
        AddButtonSequences(button, 0.1f, 50);
        button->Activate(button, false);
        (i == 0 ? mOkButton : mCancelButton) = button;
    }
}

bool QBWindow::Update()
{
    if (!ObjBase::Update())
        return false;
    UpdateButtonHover(mOkButton, 3);
    UpdateButtonHover(mCancelButton, 3);
    return true;
}

void QBWindow::OnSequenceEvent(ObjBase* source)
{
    if (source == this && mCurrentKeyFrame && mCurrentKeyFrame->mEventId == 1)
        mWindowState = QBWINDOW_CLOSED;
}

bool QBWindow::OnClick(ObjBase* obj)
{
    if (mWindowState == QBWINDOW_OPEN && obj && (obj->mObjectId == 100 || obj->mObjectId == 101))
    {
        PlaySequence(mCloseSequence);
        return true;
    }
    return false;
}

void QBWindow::Close(QBWindow* window)
{
    if (window)
        window->PlaySequence(window->mCloseSequence);
}
