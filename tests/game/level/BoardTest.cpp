// The level screen's pieces: the backdrop by section, darkening and
// brightening, the cursor while paused, the lightning bolt's re-layout.
#include "LevelFixture.h"
#include "game/level/BackDrop.h"
#include "game/level/Board.h"
#include "game/level/Cursor.h"
#include "game/level/LightningBolt.h"
#include "game/shell/Anim.h"

using namespace LevelTests;

using BoardTest = LevelTest;

TEST(BackDropTable, PictureBySection)
{
    struct Case
    {
        int section, number;
    } cases[] = {{0, 1}, {4, 5}, {5, 7}, {6, 6}, {7, 8}, {17, 18}, {18, 18}, {400, 18}, {-2, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(BackDrop::NumberForSection(c.section), c.number) << c.section;
}

TEST_F(BoardTest, BuildsTheScreenTreeAndLoadsTheSectionsPictures)
{
    mPlayer->mSection = 5;
    Board* board = new Board();
    ASSERT_EQ(gBackDrop, board->mBackDrop);
    EXPECT_STREQ(gBackDrop->mPicturePath, "images/backdrops/background07");
    EXPECT_EQ(board->mLevel->mParent, board->mBackDrop);
    EXPECT_EQ(board->mBackDrop->mGround->mParent, board->mBackDrop);
    EXPECT_NE(gFillStrip, nullptr);
    EXPECT_EQ(gCurrentLevel, board->mLevel);
    delete board;
    EXPECT_EQ(gBackDrop, nullptr);
    EXPECT_EQ(gCurrentLevel, nullptr);
    EXPECT_EQ(gFillStrip, nullptr);
}

// The profiles outlive the level screen: none keeps its score board.
TEST_F(BoardTest, DeletedBoardLeavesTheProfilesNoScoreBoard)
{
    gPlayers[0] = mPlayer;
    Board* board = new Board();
    ASSERT_EQ(mPlayer->mScoreBoard, board->mScoreBoard);
    delete board;
    EXPECT_EQ(mPlayer->mScoreBoard, nullptr);
    Player::AddScore(10); // reaches no board
    EXPECT_EQ(mPlayer->mScore, 10);
    gPlayers[0] = nullptr;
}

// The fill squares and pipes outlive the level, its bugs do not: no cell
// keeps a bug of a deleted level on its list.
TEST_F(BoardTest, DeletedBoardLeavesNoBugOnTheCells)
{
    mPlayer->mLevel = 4;
    mPlayer->mHasCompletedLevel = 1;
    Board* board = new Board();
    ASSERT_LT(TickUntilState(board->mLevel, LEVEL_PLAYING), 3000);
    Tick(20);
    int linked = 0;
    for (const GridCell& cell : gGrid)
        linked += cell.mFirstBug != nullptr;
    ASSERT_GT(linked, 0);
    delete board;
    for (const GridCell& cell : gGrid)
    {
        EXPECT_EQ(cell.mFirstBug, nullptr) << cell.column << "," << cell.row;
        EXPECT_EQ(cell.mLastBug, nullptr) << cell.column << "," << cell.row;
    }
}

TEST_F(BoardTest, DimTwicePlaysOnceAndTheLevelKeepsItsColour)
{
    Board* board = new Board();
    BackDrop* drop = board->mBackDrop;
    drop->Undim(); // not dimmed: nothing
    EXPECT_EQ(drop->mCurrentSequence, drop->mSequences[0]);
    drop->Dim();
    Tick(50);
    float timer = drop->mTimer;
    drop->Dim(); // already dimmed: the sequence runs on
    EXPECT_EQ(drop->mTimer, timer);
    Tick(200);
    EXPECT_NEAR(drop->mWorldParams[PARAM_RED], 0.35f, 0.01f);
    EXPECT_NEAR(board->mLevel->mWorldParams[PARAM_RED], board->mWorldParams[PARAM_RED], 1e-6);
    drop->Undim();
    Tick(210);
    EXPECT_NEAR(drop->mWorldParams[PARAM_RED], board->mWorldParams[PARAM_RED], 0.01f);
    EXPECT_EQ(drop->mCurrentSequence, drop->mSequences[0]);
    delete board;
}

TEST_F(BoardTest, CursorRunsWhilePaused)
{
    Cursor::Create();
    Tick(3);
    float frame = gGameCursor->mParams[PARAM_FRAME];
    gPauseLevel = 1;
    Tick(5);
    EXPECT_NEAR(gGameCursor->mParams[PARAM_FRAME], frame + 5, 1e-3);
    SetMousePos(100, 200);
    Tick();
    EXPECT_EQ(gGameCursor->mWorldParams[PARAM_X], 100);
    EXPECT_EQ(gGameCursor->mWorldParams[PARAM_Y], 200);
    Cursor::Hide();
    EXPECT_FALSE(gGameCursor->IsActive());
    Cursor::Show();
    EXPECT_TRUE(gGameCursor->IsActive());
    gPauseLevel = 0;
}

// The arrow's world position (window pixels, where it is drawn) is the
// pointer's, whatever the root's place and scale: a full window, a windowed
// desktop layout at 70 %, a small fixed window.
TEST_F(BoardTest, CursorSitsAtThePointerForEveryRootPlacement)
{
    Cursor::Create();
    struct Case
    {
        float rootX, rootY, scale;
        int x, y;
    } cases[] = {{639.5f, 399.5f, 1, 10, 790}, {447.5f, 279.5f, 0.7f, 880, 20}, {399.5f, 299.5f, 1, 400, 300}};
    for (const Case& c : cases)
    {
        gSceneRoot->SetParam(PARAM_X, c.rootX);
        gSceneRoot->SetParam(PARAM_Y, c.rootY);
        gSceneRoot->SetParam(PARAM_SCALE_X, c.scale);
        gSceneRoot->SetParam(PARAM_SCALE_Y, c.scale);
        gSceneRoot->UpdateWorld();
        SetMousePos(c.x, c.y);
        Tick();
        EXPECT_EQ(gGameCursor->mWorldParams[PARAM_X], c.x) << c.scale;
        EXPECT_EQ(gGameCursor->mWorldParams[PARAM_Y], c.y) << c.scale;
    }
}

TEST_F(BoardTest, BoltRelaysEveryIntervalPlusOneFrames)
{
    Board* board = new Board();
    for (int interval : {5, 10})
    {
        LightningBolt bolt(interval);
        bolt.Start(100, 40, 100, 600);
        std::vector<int> relaid;
        for (int frame = 0; frame < 40; ++frame)
        {
            int before = bolt.mCountdown;
            bolt.Update();
            if (bolt.mCountdown == interval && before == 0)
                relaid.push_back(frame);
        }
        ASSERT_GE(relaid.size(), 3u);
        EXPECT_EQ(relaid[1] - relaid[0], interval + 1);
        EXPECT_TRUE(bolt.mDrawn);
        EXPECT_EQ(bolt.SegmentsShown(), 35); // 560 units in steps of 16
        bolt.Stop();
        EXPECT_EQ(bolt.SegmentsShown(), 0);
        EXPECT_FALSE(bolt.mDrawn);
    }
    // Equal points lay nothing; an end before the start shows no segment.
    LightningBolt still(5);
    still.Start(300, 300, 300, 300);
    still.Update();
    EXPECT_EQ(still.SegmentsShown(), 0);
    still.Start(300, 900, 300, 100);
    still.mCountdown = 0;
    still.Update();
    EXPECT_EQ(still.SegmentsShown(), 0);
    // The longest bolt stays inside the tables.
    LightningBolt longest(5);
    longest.Start(0, 0, 0, 5000);
    longest.Update();
    EXPECT_LE(longest.SegmentsShown(), BoltZigzag::kMaxPoints);
    delete board;
}
