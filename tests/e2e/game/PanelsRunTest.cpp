// The game application on the sample content with a new profile: into
// level 0 behind the story intro, skipped by a press after its guard, then
// the tutorial hints moved on by a shot, landed fills and a flip; and a
// profile at the last level, whose win starts the victory until a click.
#include "tests/game/shell/GameAppFixture.h"

#include "game/bugs/BugObj.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/Transition.h"
#include "game/level/FillWave.h"
#include "game/level/Intro.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/level/Stats.h"
#include "game/level/Victory.h"
#include "game/level/WalkThru.h"

namespace
{
const int kFrameLimit = 6000;
const int kWaveWait = 600;

class PanelsRun : public GameAppFixture
{
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        PauseWin::sPaused = false;
        PauseWin::sPausingEnabled = false;
        MakeApp();
        Boot();
        ASSERT_NE(mApp->mGameWidget, nullptr);
        mWidget = mApp->mGameWidget;
        ASSERT_GE(CreateProfile(-1, "Kiki"), 0);
        ASSERT_NE(gCurrentPlayer, nullptr);
    }
    void TearDown() override
    {
        GameAppFixture::TearDown();
        gCurrentPlayer = nullptr;
        gWalkThru = nullptr;
        gIntroDone = gIntroFinished = true;
    }
    // Waiting runs updates with a draw every tenth (drawing is most of the
    // cost); clicks and aiming draw every frame, which also finds what is
    // under the mouse.
    void Wait()
    {
        if (++mWaited % 10 == 0)
            Frame();
        else
            mWidget->Update();
    }
    template <typename Done> int RunUntil(Done theDone)
    {
        int frames = 0;
        while (!theDone() && frames < kFrameLimit)
            Wait(), ++frames;
        return frames;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Wait();
    }
    // Window pixels of a scene-root point.
    int WindowX(float x) const { return (int)((x + 960) / mApp->mWindowToVirtualX); }
    int WindowY(float y) const { return (int)((y + 600) / mApp->mWindowToVirtualY); }
    void Click(float x, float y, bool right = false)
    {
        mWidget->MouseMove(WindowX(x), WindowY(y));
        mWidget->MouseDown(WindowX(x), WindowY(y), right ? -1 : 1);
        Frame();
        mWidget->MouseUpPlain(WindowX(x), WindowY(y));
        Frame();
    }
    void EnterLevel()
    {
        ASSERT_LT(RunUntil([&] { return mWidget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE; }),
                  kFrameLimit);
        mWidget->mMainMenu->mResult = MAIN_MENU_PLAY;
        ASSERT_LT(RunUntil([&] { return mWidget->mState == STATE_LEVEL; }), kFrameLimit);
        ASSERT_NE(gCurrentLevel, nullptr);
    }
    static int HintShown() { return WalkThru::ShownText(); }
    // Aims at lattice point (c, r) (the monkey stands 24 units above its
    // aim point) and clicks: a shot, or a flip with the right button.
    void Shoot(int c, int r, bool right = false)
    {
        float x = -844 + 31.0f * c, y = -480 + 31.0f * r - 24;
        for (int i = 0; i < 30; ++i)
        {
            mWidget->MouseMove(WindowX(x), WindowY(y));
            Frame();
        }
        Click(x, y, right);
    }
    // A wall down the field's column: its fill wave lands some frames later.
    void Wall(int column)
    {
        LevelObj::PreviewSplit(column, 15, 1, 4, 27);
        LevelObj::CommitSplit(column, 15, 1, 4, 27);
    }

    // A press and its release with no update between, as a quick click
    // that both reach the game before the next frame.
    void QuickClick(float x, float y)
    {
        mWidget->MouseMove(WindowX(x), WindowY(y));
        mWidget->MouseDown(WindowX(x), WindowY(y), 1);
        mWidget->MouseUpPlain(WindowX(x), WindowY(y));
        Frame();
    }

    // Fills the field past its target and clicks the statistics away.
    void WinLevel()
    {
        ASSERT_NO_FATAL_FAILURE(FillToStatistics());
        LevelObj* level = gCurrentLevel;
        ASSERT_LT(RunUntil([&] {
                      Click(0, 0);
                      return level->mState != LEVEL_STATS;
                  }),
                  kFrameLimit);
    }

    // Fills the field past its target until the statistics show.
    void FillToStatistics()
    {
        LevelObj* level = gCurrentLevel;
        // Without bugs a wall fills the field on its smaller side.
        BugObj::RetireAll();
        Frames(10);
        for (int column : {16, 14, 12, 10, 8, 6, 4, 24, 26, 28, 30, 32, 34, 36, 22, 2, 38, 17, 13, 9, 5, 25, 29, 33})
        {
            if (gCurrentPlayer->mFillPercent >= Player::FillTarget())
                break;
            Wall(column);
            Frames(40);
        }
        ASSERT_GE(gCurrentPlayer->mFillPercent, Player::FillTarget()) << "live bugs " << gLiveBugCount;
        // On the last level some of these test-made waves never report
        // their last cell (two stay pending with the field full) and the
        // level waits for idle waves before it completes.
        int waited = 0;
        while (!FillWavesIdle() && waited++ < kWaveWait)
            Wait();
        if (!FillWavesIdle())
            ResetFillWaves();
        ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_STATS; }), kFrameLimit) << level->mState;
    }

    // The current profile as one that played up to theLevel.
    static void SetLevel(int theLevel)
    {
        gCurrentPlayer->mLevel = theLevel;
        gCurrentPlayer->mHasCompletedLevel = 1;
    }

    GameWidget* mWidget = nullptr;
    int mWaited = 0;
};
} // namespace

// "Click To Continue" and the intro take a click whose press and release
// both came between two updates, once.
TEST_F(PanelsRun, QuickClicksSkipTheIntroAndTheStatisticsOnce)
{
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    LevelObj* level = gCurrentLevel;
    Frames(150); // past the intro's guard
    ASSERT_FALSE(IntroDone());
    QuickClick(0, 0);
    EXPECT_TRUE(IntroDone()) << "the intro took the quick click";
    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);
    ASSERT_NO_FATAL_FAILURE(FillToStatistics());
    ASSERT_LT(RunUntil([&] {
                  return level->mStats != nullptr && Stats::IsClickable(level->mStats) && level->AllPipesMorphed();
              }),
              kFrameLimit);
    int levelBefore = gCurrentPlayer->mLevel;
    QuickClick(0, 0);
    Frames(5);
    EXPECT_NE(level->mState, LEVEL_STATS) << "the statistics took the quick click";
    EXPECT_EQ(gCurrentPlayer->mLevel, levelBefore) << "the level won counts once";
}

TEST_F(PanelsRun, NewProfileSeesTheIntroThenHintsThatAdvance)
{
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    LevelObj* level = gCurrentLevel;
    ASSERT_NE(level->mIntro, nullptr);
    EXPECT_FALSE(IntroDone());
    // A press inside the guard is ignored; the next one skips.
    Click(0, 0);
    EXPECT_FALSE(IntroDone());
    Frames(100);
    ASSERT_FALSE(IntroDone());
    Click(0, 0);
    EXPECT_TRUE(IntroDone());
    EXPECT_TRUE(IntroFinished());

    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);
    Frame();
    EXPECT_EQ(HintShown(), 1);
    RunUntil([&] { return FillCellsReady(); });
    // A shot over the field (the monkey follows the mouse) moves it on.
    Shoot(10, 15);
    ASSERT_LT(RunUntil([&] { return HintShown() != 1; }), 200);
    EXPECT_EQ(HintShown(), 0);
    Frames(300);
    Wall(20);
    ASSERT_LT(RunUntil([&] { return HintShown() == 2; }), 600);
    Frames(100);
    Wall(18);
    ASSERT_LT(RunUntil([&] { return HintShown() == 3; }), 600);
    Shoot(30, 8);
    ASSERT_LT(RunUntil([&] { return HintShown() == -1; }), 200);

    // Level 1: the hint pops in after 200 frames and a shot moves it on.
    ASSERT_NO_FATAL_FAILURE(WinLevel());
    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);
    EXPECT_EQ(gCurrentPlayer->mLevel, 1);
    Frame();
    EXPECT_EQ(HintShown(), 0);
    ASSERT_LT(RunUntil([&] { return HintShown() == 4; }), 260);
    Frames(30);
    Shoot(10, 15);
    ASSERT_LT(RunUntil([&] { return HintShown() == 5; }), 200);
}


TEST_F(PanelsRun, ThirdLevelHintMovesOnWithAFlip)
{
    SetLevel(2);
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    LevelObj* level = gCurrentLevel;
    EXPECT_EQ(level->mIntro, nullptr); // a profile that completed a level
    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);
    RunUntil([&] { return FillCellsReady(); });
    EXPECT_EQ(HintShown(), 6);
    EXPECT_TRUE(gCurrentPlayer->mTutorialDone);
    Shoot(10, 15, true);
    ASSERT_LT(RunUntil([&] { return HintShown() == 7; }), 100);
    ASSERT_LT(RunUntil([&] { return HintShown() == -1; }), 300);
}

TEST_F(PanelsRun, WinningTheLastLevelPlaysTheVictory)
{
    int last = 0;
    while (SectionOfLevel(gCurrentPlayer, last + 1, nullptr, nullptr, nullptr, nullptr, nullptr) < 14)
        ++last;
    SetLevel(last);
    gCurrentPlayer->mTutorialDone = 1;
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    LevelObj* level = gCurrentLevel;
    ASSERT_NE(level->mVictory, nullptr);
    EXPECT_FALSE(level->mVictory->IsActive());
    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);
    RunUntil([&] { return FillCellsReady(); });
    mMusic->mCalls.clear();
    ASSERT_NO_FATAL_FAILURE(WinLevel());
    ASSERT_EQ(level->mState, LEVEL_VICTORY);
    Victory* victory = level->mVictory;
    EXPECT_TRUE(victory->IsActive());
    EXPECT_EQ(mApp->mCurrentSong, 7);
    // Clicks are not taken for 300 frames (two frames a click), then one closes it.
    for (int i = 0; i < 140; ++i)
    {
        Click(0, 0);
        ASSERT_FALSE(Victory::IsClosing(victory));
    }
    Frames(40);
    Click(0, 0);
    EXPECT_TRUE(Victory::IsClosing(victory));
    int result = LEVEL_RESULT_RUNNING;
    ASSERT_LT(RunUntil([&] {
                  if (gCurrentLevel != nullptr)
                      result = gCurrentLevel->GetResult() != LEVEL_RESULT_RUNNING ? gCurrentLevel->GetResult() : result;
                  return mWidget->mState != STATE_LEVEL;
              }),
              kFrameLimit);
    EXPECT_EQ(result, LEVEL_RESULT_MAIN_MENU);
    RunUntil([&] { return gCurrentLevel == nullptr; });
    EXPECT_EQ(mApp->mCurrentSong, 5);
}
