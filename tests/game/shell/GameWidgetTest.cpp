// The screen flow with the logo, loading and door screens of the game and
// stub results for the screens still to come: the loading steps and their
// progress, the way to the menu, quitting only with idle doors, a level
// ending back to the menu, and the pause that swallows its resuming click.
#include "tests/game/shell/GameAppFixture.h"

#include <functional>

#include "game/frontend/Kelvex.h"
#include "game/frontend/LoadGame.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/Transition.h"
#include "game/level/Board.h"
#include "game/level/LevelObj.h"
#include "game/level/ScoreBoard.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "framework/display/DDImage.h"

namespace
{
// Frames a whole start-up may take (logo 3 s, loading, doors): a bound.
const int kStartupFrameLimit = 1000;

class GameWidgetTest : public GameAppFixture
{
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        gPauseWindow = nullptr;
        gPauseInForce = false;
        gPausingEnabled = false;
        MakeApp();
        Boot();
        ASSERT_NE(mApp->mGameWidget, nullptr);
        mWidget = mApp->mGameWidget;
    }
    void TearDown() override
    {
        gCurrentPlayer = nullptr;
        GameAppFixture::TearDown();
    }

    // Frames until the state is reached (or the bound).
    int RunUntil(int theState, int theLimit = kStartupFrameLimit)
    {
        int frames = 0;
        while (mWidget->mState != theState && frames < theLimit)
        {
            Frame();
            ++frames;
        }
        return frames;
    }
    int RunUntilDoors(int theDoorState)
    {
        int frames = 0;
        while (Transition::GetState() != theDoorState && frames < kStartupFrameLimit)
        {
            Frame();
            ++frames;
        }
        return frames;
    }
    // From the start to a level in play, its doors open.
    void EnterLevel()
    {
        ASSERT_LT(RunUntil(STATE_MENU), kStartupFrameLimit);
        RunUntilDoors(TRANSITION_IDLE);
        mWidget->mMainMenu->mResult = MAIN_MENU_PLAY;
        Frame();
        EXPECT_EQ(mWidget->mState, STATE_LEAVE_MENU);
        ASSERT_LT(RunUntil(STATE_LEVEL), kStartupFrameLimit);
        RunUntilDoors(TRANSITION_IDLE);
    }
    bool CloseWasPosted()
    {
        MSG msg;
        return PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

    GameWidget* mWidget = nullptr;
};
} // namespace

TEST_F(GameWidgetTest, LoadingStepsShowTheirProgressAndLeadToTheMenu)
{
    EXPECT_LT(RunUntil(STATE_LOADING), kStartupFrameLimit);
    LoadGame* screen = mWidget->mLoadScreen;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(mWidget->mLogo, nullptr);

    std::vector<int> progress;
    int framesBeforeFirstStep = -1;
    for (int frame = 0; mWidget->mState == STATE_LOADING && frame < kStartupFrameLimit; ++frame)
    {
        int step = mWidget->mLoadStep;
        Frame();
        if (mWidget->mLoadStep != step)
        {
            if (framesBeforeFirstStep < 0)
                framesBeforeFirstStep = frame;
            progress.push_back((int)(screen->mLoadProgress * 100 + 0.5f));
        }
    }
    // Nothing is loaded before the screen has faded in (35 frames).
    EXPECT_GE(framesBeforeFirstStep, 35);
    EXPECT_EQ(progress, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100}));
    EXPECT_EQ(mWidget->mState, STATE_TO_MENU);
    ASSERT_NE(mWidget->mTransition, nullptr);
    EXPECT_EQ(Transition::GetState(), TRANSITION_CLOSING);

    // Once the loading screen has closed, what the doors do not cover yet is
    // its fill (20, 30, 18): past the logo the widget no longer clears.
    for (int frame = 0; frame < 32; ++frame)
        Frame();
    EXPECT_TRUE(screen->IsActive());
    uint32_t right = mTarget->GetPixels()[(mApp->mHeight / 2) * mApp->mWidth + mApp->mWidth - 2];
    EXPECT_NEAR((int)(right >> 16 & 0xFF), 20, 1) << std::hex << right;
    EXPECT_NEAR((int)(right >> 8 & 0xFF), 30, 1) << std::hex << right;
    EXPECT_NEAR((int)(right & 0xFF), 18, 1) << std::hex << right;

    EXPECT_LT(RunUntil(STATE_MENU), kStartupFrameLimit);
    EXPECT_NE(mWidget->mMainMenu, nullptr);
    // The loading screen stays in the scene after its closing zoom.
    EXPECT_EQ(screen->mLoadState, LOADSCREEN_CLOSED);
    EXPECT_TRUE(screen->IsActive());
}

TEST_F(GameWidgetTest, QuitPostsTheCloseOnlyOnceTheDoorsAreIdle)
{
    ASSERT_LT(RunUntil(STATE_MENU), kStartupFrameLimit);
    while (CloseWasPosted())
    {
    }
    ASSERT_EQ(Transition::GetState(), TRANSITION_OPENING);
    mWidget->mMainMenu->mResult = MAIN_MENU_QUIT;
    Frame();
    EXPECT_FALSE(CloseWasPosted());
    RunUntilDoors(TRANSITION_IDLE);
    Frame();
    EXPECT_TRUE(CloseWasPosted());
}

TEST_F(GameWidgetTest, GameOverReturnsToTheMenuBehindClosedDoors)
{
    Player player;
    gCurrentPlayer = &player;
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    EXPECT_EQ(mWidget->mMainMenu, nullptr);
    ASSERT_NE(mWidget->mBoard, nullptr);

    // Game over: the level has left and its score board is out of view.
    mWidget->mBoard->mLevel->mState = LEVEL_LEFT;
    ScoreBoard::Hide(gLevelScoreBoard);
    Frame();
    EXPECT_EQ(mWidget->mState, STATE_TO_MENU);
    EXPECT_NE(mWidget->mBoard, nullptr) << "deleted only behind the closed doors";
    ASSERT_LT(RunUntil(STATE_MENU), kStartupFrameLimit);
    EXPECT_EQ(mWidget->mBoard, nullptr);
}

TEST_F(GameWidgetTest, TheClickThatEndsAPauseFiresNoShot)
{
    Player player;
    gCurrentPlayer = &player;
    ASSERT_NO_FATAL_FAILURE(EnterLevel());

    // A right press over nothing reaches the monkey with a negative count.
    mWidget->MouseDown(10, 10, -1);
    mWidget->MouseUpPlain(10, 10);
    EXPECT_EQ(player.mClicks, 1);
    EXPECT_EQ(player.mLastClickCount, -1);

    // Losing the focus pauses; the game logic never sleeps for it.
    mApp->mHasFocus = false;
    DWORD before = timeGetTime();
    Frame();
    EXPECT_EQ(timeGetTime(), before);
    EXPECT_EQ(mApp->mIdleRequest, 10) << "the main loop idles instead";
    ASSERT_TRUE(PauseWin::IsPaused());
    mApp->mHasFocus = true;
    // The pause is in force once the window has popped in.
    for (int frame = 0; frame < 10 && !gPauseInForce; ++frame)
        Frame();
    ASSERT_TRUE(gPauseInForce);

    mWidget->MouseDown(50, 50, 1);
    mWidget->MouseUpPlain(50, 50);
    EXPECT_FALSE(gPauseInForce) << "the window closes";
    EXPECT_EQ(player.mClicks, 1) << "the resuming click is not a shot";
    for (unsigned frame = 0; frame + 1 < kInputBlockFrames; ++frame)
    {
        Frame();
        mWidget->MouseDown(50, 50, 1);
    }
    EXPECT_EQ(player.mClicks, 1) << "mouse input stays ignored for 45 frames";
    EXPECT_FALSE(PauseWin::IsPaused()) << "the window has gone";
    Frame();
    mWidget->MouseDown(50, 50, 1);
    EXPECT_EQ(player.mClicks, 2);
}

namespace
{
// Under the pause nothing runs but what a test lets run: this object runs
// at layer 0 when shown, does whatever it is handed once and goes.
class PauseRunner : public ObjBase
{
public:
    std::function<void()> mWork;
    PauseRunner() { mLayer = 0; }
    bool Update() override
    {
        if (mWork)
        {
            mWork();
            mWork = nullptr;
            Deactivate(this);
        }
        return ObjBase::Update();
    }
    void Run(std::function<void()> theWork)
    {
        mWork = std::move(theWork);
        Activate(this, true);
    }
};

// A listener that writes straight into another object when the pointer
// rests on it.
class WritingListener : public ObjBase
{
public:
    std::function<void()> mWork;
    void OnMouseOver(ObjBase*, bool) override
    {
        if (mWork)
            mWork();
        mWork = nullptr;
    }
};
} // namespace

TEST_F(GameWidgetTest, UnderThePauseAFrameIsAskedForExactlyWhenWhatItShowsChanged)
{
    Player player;
    gCurrentPlayer = &player;
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    Anim* strip = LoadAnim("images/splat01", 2, false, 96, 96, 3, false);
    ASSERT_NE(strip, nullptr);
    auto Picture = [&](float x, float y) {
        ObjBase* obj = new ObjBase();
        obj->mStrip = strip;
        obj->SetParam(PARAM_X, x);
        obj->SetParam(PARAM_Y, y);
        obj->SetParam(PARAM_DEPTH, 3000);
        obj->Activate(obj, false);
        return obj;
    };
    ObjBase* a = Picture(-400, -300);
    ObjBase* b = Picture(-380, -300);
    PauseRunner* runner = new PauseRunner();
    WritingListener* listener = new WritingListener();
    ObjBase* target = Picture(400, 300);
    target->EnableMouse(96, 96);
    target->SetListener(listener);
    Frame();

    mApp->mHasFocus = false;
    for (int frame = 0; frame < 20 && !gPauseInForce; ++frame)
        Frame();
    ASSERT_TRUE(gPauseInForce);
    Frame();
    ObjBase* joined = nullptr;
    float shownX = 0;
    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool shows;
        bool drawn = true; // false: the next update comes before the frame
    } steps[] = {
        {"nothing changes", [] {}, false},
        {"nothing changes again", [] {}, false},
        {"a frozen picture moves", [&] { a->SetParam(PARAM_X, -200); }, true},
        {"a running object moves a frozen one directly",
         [&] { runner->Run([&] { b->mWorldParams[PARAM_X] += 30; }); }, true},
        {"it swaps two frozen pictures' depths directly", [&] {
             runner->Run([&] {
                 a->mWorldParams[PARAM_DEPTH] = 3001;
                 b->mWorldParams[PARAM_DEPTH] = 2999;
             });
         }, true},
        {"the pointer comes to rest on the pause window", [&] { SetMousePos(mApp->mWidth / 2, mApp->mHeight / 2); },
         false},
        {"it rests there", [] {}, false},
        {"the pointer comes to rest on a picture whose listener may change anything", [&] {
             SetMousePos((int)target->mWorldParams[PARAM_X], (int)target->mWorldParams[PARAM_Y]);
         }, false},
        {"it rests there", [] {}, false},
        {"the listener hides a picture directly", [&] { listener->mWork = [&] { a->mHidden = true; }; }, true},
        {"a running picture joins", [&] {
             joined = new PauseRunner();
             joined->mStrip = strip;
             joined->SetParam(PARAM_X, 300);
             joined->SetParam(PARAM_DEPTH, 3000);
             joined->Activate(joined, false);
         }, true},
        {"it has been updated once", [] {}, false},
        {"it leaves", [&] { joined->Deactivate(joined); }, true},
        {"a frozen picture joins, never to be updated", [&] { Picture(-300, 200); }, false},
        {"a picture's pixels change", [&] { strip->mPicture->MarkBitsChanged(); }, true},
        {"a frozen picture moves",
         [&] {
             shownX = b->mWorldParams[PARAM_X];
             b->SetParam(PARAM_X, shownX + 50);
         },
         true, false},
        {"it moves back before that frame is drawn", [&] { b->SetParam(PARAM_X, shownX); }, true},
        {"nothing changes after the frame", [] {}, false},
        {"it moves to where the frame never drawn had it", [&] { b->SetParam(PARAM_X, shownX + 50); }, true},
        {"nothing changes at the end", [] {}, false},
    };
    bool drawn = true;
    for (const Step& step : steps)
    {
        step.change();
        if (drawn)
            mWidget->mDirty = false;
        mWidget->Update();
        EXPECT_EQ(mWidget->mDirty, step.shows) << step.name;
        drawn = step.drawn;
        if (mWidget->mDirty && drawn)
        {
            Vesk::Graphics g(mTarget.get());
            mWidget->Draw(&g);
        }
    }
    mApp->mHasFocus = true;
}
