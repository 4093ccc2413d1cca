// The level's flow driven through the split entry points: level 0 of the
// sample content from the pipes' arrival to the next level in place, and
// leaving a level while a fill wave runs.
#include "LevelFixture.h"
#include "game/frontend/InGameMenu.h"
#include "game/frontend/MenuButton.h"
#include "game/frontend/Transition.h"
#include "game/level/Board.h"
#include "game/level/ScoreBoard.h"

#include <vector>

using namespace LevelTests;

namespace
{
// Column walls from the right border inwards cut strips the level fills;
// level 0's field spans points 4..35 x 4..27.
void ShootColumn(int theColumn) { LevelObj::PreviewSplit(theColumn, 15, 1, 4, 27); LevelObj::CommitSplit(theColumn, 15, 1, 4, 27); }

struct Change
{
    int state;
    int frame;
};
} // namespace

class LevelFlow : public LevelTest
{
protected:
    int TickUntilResult(LevelObj* theLevel)
    {
        int n = 0;
        while (theLevel->GetResult() == LEVEL_RESULT_RUNNING && n < 1000)
            Tick(), ++n;
        return n;
    }
    // Runs until theState, recording every state change on the way.
    int RunTo(LevelObj* theLevel, int theState, std::vector<Change>& theChanges, int theLimit = 3000)
    {
        int n = 0;
        int last = theLevel->mState;
        while (theLevel->mState != theState && n < theLimit)
        {
            Tick();
            ++n;
            if (theLevel->mState != last)
                theChanges.push_back({last = theLevel->mState, mFrame});
        }
        return n;
    }
};

TEST_F(LevelFlow, LevelZeroPlaysToTheNextLevelInPlace)
{
    Board* board = new Board();
    LevelObj* level = board->mLevel;
    ASSERT_EQ(gCurrentLevel, level);
    EXPECT_EQ(level->mMessageIndex, 0); // no "LEVEL" / "FILL" banners on level 0
    EXPECT_EQ(level->mLayout.mFillableCount, 31 * 23);

    std::vector<Change> changes;
    RunTo(level, LEVEL_PLAYING, changes);
    ASSERT_EQ(level->mState, LEVEL_PLAYING);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].state, LEVEL_ASSEMBLING);
    for (const GridCell& cell : gGrid)
        EXPECT_NE(cell.pipe->mShape, PIPE_UNSET); // every piece reported its arrival at the picture
    EXPECT_TRUE(gFillWave.mShownAtStart == level->mLayout.mFillableCount);
    Tick(45); // the squares' appear timers
    EXPECT_TRUE(FillCellsReady());

    for (int column = 34; mPlayer->mFillPercent < 85; column -= 2)
    {
        ASSERT_GT(column, 5);
        ShootColumn(column);
        Tick(40);
        EXPECT_EQ(level->mState, LEVEL_PLAYING);
    }
    changes.clear();
    RunTo(level, LEVEL_STATS, changes);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].state, LEVEL_COMPLETED);
    EXPECT_EQ(changes[1].state, LEVEL_STATS_WAIT);
    EXPECT_EQ(changes[1].frame - changes[0].frame, 200);
    EXPECT_EQ(changes[2].state, LEVEL_STATS);
    EXPECT_EQ(changes[2].frame - changes[1].frame, 20);
    EXPECT_EQ(mPlayer->mLevel, 1);
    EXPECT_EQ(level->mMessageIndex, 0); // no bonus banners on level 0 either

    // Waits for every piece to reach the statistics picture, then a click.
    Tick(200);
    EXPECT_EQ(level->mState, LEVEL_STATS);
    EXPECT_TRUE(level->AllPipesMorphed());
    gMouseButtonDown = true;
    Tick();
    EXPECT_EQ(level->mState, LEVEL_ASSEMBLING);
    EXPECT_FALSE(gMouseButtonDown);
    EXPECT_EQ(level->mMessageIndex, 2); // level 2's banners
    RunTo(level, LEVEL_PLAYING, changes);
    EXPECT_EQ(level->mState, LEVEL_PLAYING);
    delete board;
}

TEST_F(LevelFlow, TheLevelIsWonAtTheFillTargetNotBelowIt)
{
    Board* board = new Board();
    LevelObj* level = board->mLevel;
    std::vector<Change> changes;
    RunTo(level, LEVEL_PLAYING, changes);
    ASSERT_EQ(level->mState, LEVEL_PLAYING);
    Player::SetFillPercent(84);
    Tick(5);
    EXPECT_EQ(level->mState, LEVEL_PLAYING) << "84 %";
    Player::SetFillPercent(85);
    Tick();
    EXPECT_EQ(level->mState, LEVEL_COMPLETED) << "85 %";
    delete board;
}

TEST_F(LevelFlow, RunningTransitionFreezesTheLevelStep)
{
    Board* board = new Board();
    LevelObj* level = board->mLevel;
    Tick(3);
    int counter = level->mFrameCounter;
    gTransitionState = TRANSITION_CLOSING;
    Tick(50);
    EXPECT_EQ(level->mFrameCounter, counter);
    gTransitionState = TRANSITION_IDLE;
    Tick(5);
    EXPECT_EQ(level->mFrameCounter, counter + 5);
    delete board;
}

// Leaving through the menu while a wave fills: its last cell never lands,
// so the wave must not stay pending for the next level's win test.
TEST_F(LevelFlow, LeavingMidWaveClearsThePendingWave)
{
    Board* board = new Board();
    LevelObj* level = board->mLevel;
    TickUntilState(level, LEVEL_PLAYING);
    Tick(45);
    ShootColumn(20);
    Tick(20);
    EXPECT_FALSE(FillWavesIdle());
    board->mLevel->mMenuButton->mClicked = true;
    Tick();
    ASSERT_NE(level->mInGameMenu, nullptr);
    level->mInGameMenu->mResult = IN_GAME_MENU_EXIT;
    level->mInGameMenu->mCooldown = 0;
    Tick();
    EXPECT_EQ(level->mState, LEVEL_LEFT);
    EXPECT_TRUE(FillWavesIdle());
    EXPECT_LT(TickUntilResult(level), 1000); // the score board leaves the screen
    EXPECT_EQ(level->GetResult(), LEVEL_RESULT_LEFT_BY_MENU);
    delete board;

    // The next level fills to its target and completes.
    board = new Board();
    level = board->mLevel;
    TickUntilState(level, LEVEL_PLAYING);
    Tick(45);
    for (int column = 34; mPlayer->mFillPercent < 85 && column > 5; column -= 2)
        ShootColumn(column), Tick(40);
    EXPECT_EQ(TickUntilState(level, LEVEL_COMPLETED, 400) < 400, true);
    delete board;
}

TEST_F(LevelFlow, FieldWithoutSquaresIsLeftThroughTheMenu)
{
    mApp->mMissing.insert("images/levels/level_01");
    Board* board = new Board();
    LevelObj* level = board->mLevel;
    EXPECT_EQ(level->mLayout.mFillableCount, 0);
    TickUntilState(level, LEVEL_PLAYING);
    ASSERT_EQ(level->mState, LEVEL_PLAYING);
    Tick(60);
    EXPECT_FALSE(FillCellsReady());
    EXPECT_TRUE(level->mNoSquareLogged);
    level->mMenuButton->mClicked = true;
    Tick();
    ASSERT_NE(level->mInGameMenu, nullptr);
    level->mInGameMenu->mResult = IN_GAME_MENU_EXIT;
    level->mInGameMenu->mCooldown = 0;
    EXPECT_LT(TickUntilResult(level), 1000);
    EXPECT_EQ(level->GetResult(), LEVEL_RESULT_LEFT_BY_MENU);
    delete board;
}

// Section pictures are used only for a profile standing at a section start
// or midpoint with no progress (as read from disk); play through the
// section keeps the generator.
TEST_F(LevelFlow, SectionPictureOnlyWithoutProgress)
{
    mPlayer->mLevel = 8; // section 1 starts here
    mPlayer->mSection = 1;
    mPlayer->mSectionProgress = 0;
    Board* board = new Board();
    int fromPicture = board->mLevel->mLayout.mFillableCount;
    delete board;
    mApp->mMissing.insert("images/levels/lsection_02");
    board = new Board();
    EXPECT_EQ(board->mLevel->mLayout.mFillableCount, 0); // it was the section picture
    delete board;
    mPlayer->mSectionProgress = 1;
    board = new Board();
    EXPECT_GT(board->mLevel->mLayout.mFillableCount, 0);
    EXPECT_NE(board->mLevel->mLayout.mFillableCount, fromPicture);
    EXPECT_EQ(mPlayer->mSectionProgress, 0); // recomputed after the layout
    delete board;
}
