#include "game/shell/GameWidget.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/bugs/Ant.h"
#include "game/bugs/Bee.h"
#include "game/bugs/Beetle.h"
#include "game/bugs/Bonus.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BugBrainFly.h"
#include "game/bugs/BugBrainMoth.h"
#include "game/bugs/BugImg.h"
#include "game/bugs/Caterpillar.h"
#include "game/bugs/Centipede.h"
#include "game/bugs/FlyObj.h"
#include "game/bugs/MothObj.h"
#include "game/bugs/RavuvoBonus.h"
#include "game/bugs/Roach.h"
#include "game/bugs/Rolly.h"
#include "game/bugs/Skeeter.h"
#include "game/frontend/AskWin.h"
#include "game/frontend/Kelvex.h"
#include "game/frontend/LoadGame.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Map.h"
#include "game/frontend/MenuAnim.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/QBWindow.h"
#include "game/frontend/Slots.h"
#include "game/frontend/Transition.h"
#include "game/level/Board.h"
#include "game/level/Cursor.h"
#include "game/level/FillObj.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/level/WalkThru.h"
#include "game/shell/Anim.h"
#include "game/shell/FireBall.h"
#include "game/shell/GameApp.h"
#include "game/shell/ObjBase.h"
#include "game/shell/SoundQueue.h"
#include "game/shell/StateLog.h"

namespace
{
// The main loop idles this long per update while the window is inactive.
const int kInactiveIdleMs = 10;
// ... and this long while the scene is paused.
const int kPausedIdleMs = 1;
} // namespace

GameWidget::GameWidget(GameApp* app)
    : mState(STATE_LOGO), mTransition(nullptr), mBoard(nullptr), mMainMenu(nullptr), mMetaGame(nullptr),
      mFrameCounter(0), mInputBlock(0), mApp(app), mLogo(nullptr), mLoadScreen(nullptr), mLoadStep(0)
{
    mApp->WarpMouse(mApp->mWidth / 2, mApp->mHeight / 2);
    mLogo = new Kelvex();
}

GameWidget::~GameWidget()
{
    delete mTransition;
    delete mBoard;
    mTransition = nullptr;
    mBoard = nullptr;
}

void GameWidget::BlockInput()
{
    mInputBlock = kInputBlockFrames;
}

void GameWidget::CenterPointer()
{
    mApp->WarpMouse(mApp->mWidth / 2, mApp->mHeight / 2);
}

// Paused, objects that draw nothing may still change: the frame is drawn
// again only where the change reaches a pixel.
bool GameWidget::PausedFrameShowsChange()
{
    CaptureDrawStates(mPausedStates);
    return mLayerCache.ShowsChange(mPausedStates, mWidth, mHeight);
}

// Under a pause nothing runs: while nothing reached the scene (no update,
// callback, input or drawing) and no picture was made or changed since an
// update found nothing new to show, this one finds the same.
bool GameWidget::NothingNewSince() const
{
    return gPauseLevel > 0 && mNothingNewValid && mShownValid && mNothingNewChanges == gSceneChanges &&
           mNothingNewPixels == Vesk::MemoryImage::LastPixelsSerial();
}

void GameWidget::Update()
{
    // 1.
    if (!mApp->mHasFocus && gOpenWindowCount < 1)
        PauseWin::Show();

    // 2.
    if (gStripReloadInProgress)
    {
        Widget::Update();
        InvalidateFull();
        if (mApp->mSoundQueue)
            mApp->mSoundQueue->Service();
        ReloadNextStrip();
        LogState();
        return;
    }

    // 3.
    if (mInputBlock > 0)
        --mInputBlock;

    // 4.
    RunStateMachine();
    SetStripsDrawnInLevel(mState == STATE_LEVEL);
    if (mState != STATE_LEVEL)
        mOtherStripsReleased = false;

    // 5. The main loop does the idling; game logic never sleeps.
    if (!mApp->mHasFocus)
        mApp->RequestIdle(kInactiveIdleMs);
    if (gPauseLevel > 0)
        mApp->RequestIdle(kPausedIdleMs);

    // 6.
    Widget::Update();
    SceneTick(mFrameCounter);
    SceneHoverPass();
    if (mApp->mSoundQueue)
        mApp->mSoundQueue->Service();
    // A frame that would show what the last one showed is not drawn again
    // (under the pause window or the in-level menu everything is frozen, and
    // there objects that draw nothing may still change).
    SceneCollectForDraw();
    // A frame already asked for and not drawn yet shows what changed since:
    // the display's pace draws fewer frames than there are updates.
    if (mDirty)
        mNothingNewValid = false;
    else if (!NothingNewSince())
    {
        bool differs =
            !mShownValid || (!DrawStatesMatch(mShownStates) && (gPauseLevel == 0 || PausedFrameShowsChange()));
        if (differs)
            InvalidateFull();
        mNothingNewValid = !differs;
        mNothingNewChanges = gSceneChanges;
        mNothingNewPixels = Vesk::MemoryImage::LastPixelsSerial();
    }
    ++mFrameCounter;
    LogState();
}

void GameWidget::LogState()
{
    if (StateLog* log = StateLog::Get())
        log->Write(*this);
}

void GameWidget::CloseBoard()
{
    mBoard->Close();
}

void GameWidget::RunStateMachine()
{
    bool idle = Transition::GetState() == TRANSITION_IDLE;
    bool closed = Transition::GetState() == TRANSITION_CLOSED;
    switch (mState)
    {
    case STATE_LOGO:
        if (mLogo->IsDone())
        {
            mLogo->DeleteLater();
            mLogo = nullptr;
            mLoadStep = 0;
            mLoadScreen = new LoadGame();
            mState = STATE_LOADING;
        }
        break;

    case STATE_LOADING:
        if (mLoadScreen->IsReadyForStep())
        {
            bool ran = RunLoadStep(mLoadStep);
            ++mLoadStep;
            mLoadScreen->SetProgress(mLoadStep * 10);
            if (!ran)
            {
                mLoadScreen->Close();
                mTransition = new Transition();
                mTransition->Close(false, false);
                mState = STATE_TO_MENU;
            }
        }
        break;

    case STATE_TO_MENU:
        if (closed)
        {
            delete mBoard;
            mBoard = nullptr;
            delete mMetaGame;
            mMetaGame = nullptr;
            mMainMenu = new MainMenu();
            mTransition->Open(false);
            mState = STATE_MENU;
        }
        break;

    case STATE_MENU:
        if (idle)
        {
            int result = mMainMenu->GetResult();
            if (result == MAIN_MENU_PLAY)
            {
                mState = STATE_LEAVE_MENU;
                mTransition->Close(true, false);
                mMainMenu->Close();
            }
            else if (result == MAIN_MENU_QUIT)
                PostMessageA(mApp->mHWnd, WM_CLOSE, 0, 0);
        }
        break;

    case STATE_LEAVE_MENU:
        if (closed)
        {
            delete mMainMenu;
            mMainMenu = nullptr;
            CenterPointer();
            mFrameCounter = 0;
            if (gCurrentPlayer && gCurrentPlayer->mInMetaGame)
            {
                mApp->PlayMusic(4);
                mMetaGame = new MetaGame();
                mTransition->Open(false);
                mState = STATE_META;
            }
            else
            {
                mBoard = new Board();
                mTransition->Open(true);
                mState = STATE_LEVEL;
            }
        }
        break;

    case STATE_LEVEL:
        // Once the level shows, the other screens' pictures wait on disk.
        if (idle && !mOtherStripsReleased)
        {
            ReleaseOtherScreenStrips();
            mOtherStripsReleased = true;
        }
        if (idle)
        {
            int result = mBoard->mLevel->GetResult();
            if (result == 1)
            {
                CenterPointer();
                CloseBoard();
                mTransition->Close(true, true);
                if (gCurrentPlayer && gCurrentPlayer->mMonkey)
                    gCurrentPlayer->mMonkey->Deactivate(gCurrentPlayer->mMonkey);
            }
            else if (result == 2 || result == 3)
            {
                CenterPointer();
                if (gCurrentPlayer && gCurrentPlayer->mMonkey)
                    gCurrentPlayer->mMonkey->Deactivate(gCurrentPlayer->mMonkey);
                mState = STATE_TO_MENU;
                CloseBoard();
                mTransition->Close(true, true);
            }
        }
        else if (closed)
        {
            CenterPointer();
            if (gCurrentPlayer && gCurrentPlayer->mMonkey)
                gCurrentPlayer->mMonkey->Deactivate(gCurrentPlayer->mMonkey);
            delete mBoard;
            mBoard = nullptr;
            mApp->PlayMusic(4);
            mMetaGame = new MetaGame();
            mState = STATE_META;
            mFrameCounter = 0;
            mTransition->Open(false);
        }
        break;

    case STATE_META:
        if (idle)
        {
            if (mMetaGame->PollFinished())
            {
                CenterPointer();
                mTransition->Close(true, false);
            }
            else if (mMetaGame->mQuitToMenu)
            {
                mState = STATE_TO_MENU;
                mMetaGame->mClosingForMenu = true;
                mMetaGame->PollFinished();
                mTransition->Close(true, true);
            }
        }
        else if (closed)
        {
            delete mMetaGame;
            mMetaGame = nullptr;
            mBoard = new Board();
            mState = STATE_LEVEL;
            mFrameCounter = 0;
            if (gCurrentPlayer && gCurrentPlayer->mMonkey)
                gCurrentPlayer->mMonkey->Activate(gCurrentPlayer->mMonkey, false);
            CenterPointer();
            mTransition->Open(true);
        }
        break;

    default:
        break;
    }
}

void GameWidget::Draw(Vesk::Graphics* g)
{
    if (gStripReloadInProgress)
    {
        // The pictures the states name are being replaced.
        mShownValid = false;
        mLayerCache.Reset();
        DrawReloadScreen(g);
        return;
    }
    // The whole window is cleared each frame and the scene drawn over it;
    // the layer cache copies what stayed as it was in one go.
    SceneCollectForDraw();
    SceneBeforeDraw();
    CaptureDrawStates(mShownStates);
    mShownValid = true;
    mLayerCache.Draw(g, mShownStates, mWidth, mHeight);
    SceneDrawDone();
}

void GameWidget::MouseMove(int theX, int theY)
{
    if (!InputBlocked())
        SetMousePos(theX, theY);
}

void GameWidget::MouseDrag(int theX, int theY)
{
    if (!InputBlocked())
        SceneMouseDrag(theX, theY);
}

void GameWidget::MouseDown(int, int, int theClickCount)
{
    if (InputBlocked())
        return;
    SceneInputArrived();
    // A press during a pause belongs to the pause, never to a shot.
    if (!SceneMouseDown() && mState == STATE_LEVEL && !PauseWin::IsPaused() && gCurrentPlayer)
        gCurrentPlayer->HandleClick(theClickCount);
}

void GameWidget::MouseUpPlain(int, int)
{
    if (InputBlocked())
        return;
    SceneInputArrived();
    if (PauseWin::IsPaused())
        PauseWin::Resume();
    else
        SceneMouseUp();
}

void GameWidget::KeyChar(char theChar)
{
    SetTypedChar(theChar);
}

void GameWidget::KeyDown(int theKey)
{
    SetKeyCode(theKey);
}

bool RunLoadStep(int step)
{
    switch (step)
    {
    case 0:
        FillObj::LoadImages();
        RavuvoBonus::LoadImages();
        MenuAnim::LoadImages();
        WalkThru::LoadImages();
        Slots::LoadImages();
        FlyObj::LoadImages();
        return true;
    case 1:
        PauseWin::LoadImages();
        Ant::LoadImages();
        MothObj::LoadImages();
        return true;
    case 2:
        Beetle::LoadImages();
        AskWin::LoadImages();
        return true;
    case 3:
        Centipede::LoadImages();
        Bee::LoadImages();
        return true;
    case 4:
        Caterpillar::LoadImages();
        BugBrainFly::LoadPaths();
        BugBrainMoth::LoadPaths();
        return true;
    case 5:
        Skeeter::LoadImages();
        // Loaded for their later users; the strips stay shared.
        LoadAnim("images/bonus_discoball", 2, false, 96, 96, 6, false);
        LoadAnim("images/splat01", 2, false, 96, 96, 3, false);
        LoadAnim("images/stat_back", 2, false, 0, 0, 1, false);
        return true;
    case 6:
        Skeeter::LoadImages();
        return true;
    case 7:
        Bonus::LoadImages();
        BonusCoin::LoadImages();
        return true;
    case 8:
        BugImg::LoadImages();
        Rolly::LoadImages();
        return true;
    case 9:
        Map::LoadImages();
        LoadFireBallStrip();
        return true;
    case 10:
        PipeObj::LoadImages();
        RopeObj::LoadImages();
        LevelObj::CreateGridCells();
        Roach::LoadImages();
        Cursor::Create();
        Cursor::Hide();
        PauseWin::EnablePausing();
        return true;
    default:
        return false;
    }
}
