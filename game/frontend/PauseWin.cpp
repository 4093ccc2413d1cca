#include "game/frontend/PauseWin.h"

#include "game/frontend/MenuKeys.h"
#include "game/level/Cursor.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameWidget.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/QBFont.h"

PauseWin* gPauseWindow = nullptr;
bool gPauseInForce = false;
bool gPausingEnabled = false;
bool& PauseWin::sPaused = gPauseInForce;
bool& PauseWin::sPausingEnabled = gPausingEnabled;

namespace
{
const int kShownEvent = 1;
const int kClosedEvent = 3;
const int kShotLockFrames = 50;
} // namespace

void PauseWin::LoadImages()
{
    LoadAnim("images/menu/ingame_buttons", 2, false, 359, 103, 3, false);
}

void PauseWin::EnablePausing()
{
    gPausingEnabled = true;
}

bool PauseWin::IsPaused()
{
    return gPauseInForce || gPauseWindow;
}

void PauseWin::Show()
{
    if (gPauseWindow || !gPausingEnabled || gPauseInForce || gStripReloadInProgress)
        return;
    if (gCurrentLevel)
        LevelObj::CloseInGameMenu();
    gPauseWindow = new PauseWin();
    gPauseWindow->PlaySequence(0);
    gPauseWindow->Activate(gPauseWindow, false);
    ShowSystemCursor();
    if (gGameApp && gGameApp->mGameWidget)
        SceneTick(++gGameApp->mGameWidget->mFrameCounter);
}

void PauseWin::Resume()
{
    if (!gPauseWindow || !gPauseInForce)
        return;
    RequestSound(58);
    gPauseWindow->PlaySequence(1);
    gPauseInForce = false;
    SetPauseLevel(0);
    if (gGameApp && gGameApp->mGameWidget)
        gGameApp->mGameWidget->BlockInput();
}

PauseWin::PauseWin() : mButton(nullptr)
{
    gPauseInForce = false;
    BuildFrame(7, 5, 0);
    SetParam(PARAM_DEPTH, 1967);
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    EnableMouse(32, 32);
    mObjectId = 100;
    UpdateWorld();
    CreateLines(gGameApp ? gGameApp->mFont : nullptr, false);
    ShiftLines(0, 64, true);
    SetLineColour(0, 1, 0.7f, 0, 1);
    SetLineScale(0, 1.2f, 1.3f);
    SetLineText(0, "Paused");
    BuildSequences();
    BuildButton();
    Activate(this, false);
}

PauseWin::~PauseWin()
{
    if (gPauseWindow == this)
        gPauseWindow = nullptr;
}

void PauseWin::BuildSequences()
{
    KeyFrame* grow = KeyValue(KeyScale(MakeKey(3), 0), PARAM_ALPHA, 0);
    KeyFrame* shown = KeyValue(KeyScale(MakeKey(1, kShownEvent), 1, MOD_SET), PARAM_ALPHA, 1, MOD_SET);
    KeyFrame* held = KeyValue(KeyScale(MakeKey(2), 1, MOD_SET), PARAM_ALPHA, 1, MOD_SET);
    AddSequence(MakeSequence({grow, shown, held}, true), nullptr);
    KeyFrame* shrink = KeyValue(KeyScale(MakeKey(10), 1), PARAM_ALPHA, 1);
    KeyFrame* gone = KeyValue(KeyScale(MakeKey(1, kClosedEvent), 0, MOD_SET), PARAM_ALPHA, 0, MOD_SET);
    AddSequence(MakeSequence({shrink, gone}, false), nullptr);
}

void PauseWin::BuildButton()
{
    ObjBase* button = new ObjBase();
    button->SetParent(this, nullptr);
    button->mStrip = LoadAnim("images/menu/ingame_buttons", 2, false, 359, 103, 3, false);
    button->SetParam(PARAM_FRAME, 0);
    button->SetParam(PARAM_Y, 64);
    button->SetParam(PARAM_DEPTH, 1);
    button->SetParam(PARAM_ALPHA, 0);
    button->SetParam(PARAM_SCALE_X, 0);
    button->SetParam(PARAM_SCALE_Y, 0);
    button->mObjectId = 100;
    button->EnableMouse(32, 32);
    button->SetListener(this);
    AddPopButtonSequences(button, 2, 2, 2);
    button->Activate(button, false);
    mButton = button;
}

void PauseWin::OnSequenceEvent(ObjBase* source)
{
    if (source != this || !mCurrentKeyFrame)
        return;
    if (mCurrentKeyFrame->mEventId == kShownEvent)
    {
        gPauseInForce = true;
        SetPauseLevel(1);
    }
    else if (mCurrentKeyFrame->mEventId == kClosedEvent)
    {
        DeleteLater();
        gPauseWindow = nullptr;
        gPauseInForce = false;
        SetPauseLevel(0);
        HideSystemCursor();
        if (gCurrentLevel)
        {
            Cursor::Hide();
            Player::SetShotLock(kShotLockFrames);
        }
    }
}
