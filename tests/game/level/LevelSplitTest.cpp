// The split on the live level: preview markers, the wall and its links, the
// hand-over to a fill wave and the wave's order, count and pass ids.
#include "LevelFixture.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BugObj.h"
#include "game/level/Board.h"
#include "game/level/MorphPictures.h"

#include <cmath>
#include <map>

using namespace LevelTests;

class LevelSplit : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        mBoard = new Board();
        mLevel = mBoard->mLevel;
        TickUntilState(mLevel, LEVEL_PLAYING);
        Tick(45);
    }
    void TearDown() override
    {
        delete mBoard;
        LevelTest::TearDown();
    }
    FillObj* Fill(int c, int r) { return CellAt(c, r).fill; }
    PipeObj* Pipe(int c, int r) { return CellAt(c, r).pipe; }

    Board* mBoard = nullptr;
    LevelObj* mLevel = nullptr;
};

// Level 0's field is points 4..35 x 4..27; a row rope along row 10 from
// the left border to the right border.
TEST_F(LevelSplit, EndSquareIsPreviewedButNotQueued)
{
    LevelObj::PreviewSplit(12, 10, 0, 4, 35);
    ASSERT_TRUE(mLevel->mSplit.mFillSide2); // above: 6 rows of 23
    ASSERT_FALSE(mLevel->mSplit.mFillSide3);
    EXPECT_TRUE(Fill(10, 6)->mMarkerShown);
    EXPECT_FALSE(Fill(10, 12)->mMarkerShown);

    LevelObj::PreviewSplit(12, 20, 0, 4, 35); // below is smaller now
    ASSERT_TRUE(mLevel->mSplit.mFillSide3);
    EXPECT_FALSE(Fill(10, 6)->mMarkerShown);
    EXPECT_TRUE(Fill(10, 22)->mMarkerShown);
    EXPECT_TRUE(Fill(35, 20)->mMarkerShown); // the rope's far end square
    LevelObj::CommitSplit(12, 20, 0, 4, 35);
    EXPECT_TRUE(Fill(34, 20)->mQueued);
    EXPECT_FALSE(Fill(35, 20)->mQueued);
    EXPECT_TRUE(Fill(10, 22)->mQueued);
    EXPECT_FALSE(Fill(10, 19)->mQueued);
    LevelObj::HideAllMarkers();
    for (const GridCell& cell : gGrid)
        EXPECT_FALSE(cell.fill->mMarkerShown);
}

TEST_F(LevelSplit, WallPiecesAndLinksSkipTheNewStraights)
{
    EXPECT_EQ(Pipe(4, 4)->mLinks[HEADING_RIGHT], Pipe(35, 4));
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    LevelObj::CommitSplit(20, 15, 1, 4, 27);
    struct Case
    {
        int c, r, kind, shape;
    } cases[] = {{20, 4, CELL_CORNER, PIPE_CORNER},     {20, 27, CELL_CORNER, PIPE_CORNER},
                 {20, 5, CELL_VERTICAL, PIPE_VERTICAL}, {20, 15, CELL_VERTICAL, PIPE_VERTICAL},
                 {20, 26, CELL_VERTICAL, PIPE_VERTICAL}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetCellKind(c.c, c.r), c.kind) << c.r;
        EXPECT_EQ(Pipe(c.c, c.r)->mShape, c.shape) << c.r;
        EXPECT_TRUE(Pipe(c.c, c.r)->IsActive()) << c.r;
    }
    EXPECT_EQ(Pipe(4, 4)->mLinks[HEADING_RIGHT], Pipe(20, 4));
    EXPECT_EQ(Pipe(35, 4)->mLinks[HEADING_LEFT], Pipe(20, 4));
    EXPECT_EQ(Pipe(20, 4)->mLinks[HEADING_DOWN], Pipe(20, 27));
    EXPECT_EQ(Pipe(20, 4)->mLinks[HEADING_UP], nullptr);
    EXPECT_EQ(Pipe(20, 27)->mLinks[HEADING_UP], Pipe(20, 4));
    EXPECT_EQ(Pipe(4, 4)->mLinks[HEADING_DOWN], Pipe(4, 27));
    // A straight piece links through to the corners on its line too.
    EXPECT_EQ(Pipe(20, 15)->mLinks[HEADING_DOWN], Pipe(20, 27));

    // The ends come in at once; the inner points flash outward, 7 frames a point.
    EXPECT_EQ(Pipe(20, 4)->mSequences[Pipe(20, 4)->mFlashSequence]->mStartDelay, 0);
    EXPECT_EQ(Pipe(20, 16)->mSequences[Pipe(20, 16)->mFlashSequence]->mStartDelay, 7);
    EXPECT_EQ(Pipe(20, 10)->mSequences[Pipe(20, 10)->mFlashSequence]->mStartDelay, 35);
}

TEST_F(LevelSplit, NoBugsLeftFillsBothSidesExceptOnAFreshProfilesFirstLevel)
{
    ASSERT_EQ(gLiveBugCount, 0);
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    EXPECT_FALSE(mLevel->mSplit.mFillSide3 && mLevel->mSplit.mFillSide2);
    mPlayer->mHasCompletedLevel = 1;
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    EXPECT_TRUE(mLevel->mSplit.mFillSide3 && mLevel->mSplit.mFillSide2);
    mPlayer->mHasCompletedLevel = 0;
    gLiveBugCount = 1;
    mPlayer->mLevel = 3;
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    EXPECT_FALSE(mLevel->mSplit.mFillSide3 && mLevel->mSplit.mFillSide2);
    gLiveBugCount = 0;
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    EXPECT_TRUE(mLevel->mSplit.mFillSide3 && mLevel->mSplit.mFillSide2);
}

TEST_F(LevelSplit, WaveFillsByDistanceAndCountsThePercentage)
{
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    LevelObj::CommitSplit(20, 15, 1, 4, 27);
    EXPECT_FALSE(FillWavesIdle());
    // The frame each square fills on, relative to the commit.
    std::map<FillObj*, int> filled, killing;
    std::vector<int> percents;
    for (int frame = 1; frame <= 200; ++frame)
    {
        Tick();
        for (GridCell& cell : gGrid)
        {
            if (cell.fill->mKilling && filled.count(cell.fill) == 0)
                filled[cell.fill] = frame;
            killing[cell.fill] += cell.fill->mKilling ? 1 : 0;
        }
        if (percents.empty() || percents.back() != mPlayer->mFillPercent)
            percents.push_back(mPlayer->mFillPercent);
    }
    int queued = 0;
    for (const GridCell& cell : gGrid)
        queued += cell.fill->mQueued ? 1 : 0;
    EXPECT_EQ(queued, 15 * 23); // columns 20..34 of rows 4..26
    ASSERT_EQ(static_cast<int>(filled.size()), queued);
    // 5 frames per lattice unit; the shot's own square (no delay) a frame later.
    for (const auto& [fill, frame] : filled)
    {
        int delay = FillDelay(20, 15, fill->mColumn, fill->mRow);
        EXPECT_EQ(frame, delay > 0 ? delay + 17 : 18) << fill->mColumn << "," << fill->mRow;
        EXPECT_EQ(killing[fill], 6) << "bugs die around a square only in the 6 frames after it fills";
    }
    EXPECT_TRUE(FillWavesIdle());
    EXPECT_EQ(mLevel->mFilledCount, queued);
    EXPECT_EQ(mPlayer->mFillPercent, queued * 100 / (31 * 23)); // truncated
    EXPECT_EQ(mPlayer->mScore, 10 * queued);
    for (size_t i = 1; i < percents.size(); ++i)
        EXPECT_GT(percents[i], percents[i - 1]);
    // The farthest square is the wave's last cell; of the two farthest
    // (rows 4 and 26) the one queued first.
    FillObj* last = Fill(34, 4);
    EXPECT_TRUE(last->mLastCell);
    EXPECT_FALSE(Fill(34, 26)->mLastCell);
    EXPECT_EQ(gFillWave.mLastLandedPassId, gFillWave.mPassId);
    // A second commit over the filled side changes nothing.
    LevelObj::PreviewSplit(30, 15, 1, 4, 27);
    EXPECT_FALSE(mLevel->mSplit.mFillSide3 || mLevel->mSplit.mFillSide2);
    LevelObj::CommitSplit(30, 15, 1, 4, 27);
    EXPECT_TRUE(FillWavesIdle());
}

TEST_F(LevelSplit, PassIdsWrapAfterTheTenthWave)
{
    gFillWave = FillWaveState();
    std::vector<int> ids;
    for (int i = 0; i < 11; ++i)
    {
        StartFillWave();
        ids.push_back(gFillWave.mPassId);
    }
    EXPECT_EQ(ids.front(), 101);
    EXPECT_EQ(ids[9], 110);
    EXPECT_EQ(ids[10], 100);
}

// Pieces with pipe gather on the middle greys of the morph picture, the
// others on its dark and bright points.
TEST_F(LevelSplit, PiecesTakeMorphPointsByLuminance)
{
    int withPipe = 0, without = 0;
    for (const GridCell& cell : gGrid)
    {
        const MorphPoint* point = cell.pipe->mMorphPoints[0];
        ASSERT_NE(point, nullptr);
        EXPECT_GT(point->mLuminance, 0.0f);
        if (cell.pipe->HasPipe())
        {
            ++withPipe;
            EXPECT_TRUE(point->mLuminance > 0.3f && point->mLuminance < 0.7f);
        }
        else
        {
            ++without;
            EXPECT_TRUE(point->mLuminance <= 0.3f || point->mLuminance >= 0.7f);
        }
    }
    EXPECT_GT(withPipe, 50);
    EXPECT_GT(without, 500);
}

// Without morph pictures the pieces gather at their own places and still
// report every event the level waits on.
using LevelMorph = LevelTest;

TEST_F(LevelMorph, MissingMorphPicturesStillLetPiecesArriveAndMorph)
{
    mApp->mMissing = {"images/morph01", "images/morph_stats"};
    Board* board = new Board();
    LevelObj* level = board->mLevel;
    EXPECT_LT(TickUntilState(level, LEVEL_PLAYING), 3000);
    for (const GridCell& cell : gGrid)
    {
        EXPECT_EQ(cell.pipe->mMorphPoints[0], nullptr);
        EXPECT_EQ(cell.pipe->mMorphOffset[0][0], 0.0f);
    }
    level->PrepareNextLayout();
    Tick(200);
    EXPECT_TRUE(level->AllPipesMorphed());
    delete board;
}

// A field of fewer than 100 squares moves the percentage by more than one a
// square: a step over a value 5k + 4 earns no bunch for it.
TEST_F(LevelSplit, TheFillPercentageIsTruncated)
{
    // Level 0's 713 squares: 606 of them are 84.99 %, short of the target.
    struct Case
    {
        int filled, percent;
    } cases[] = {{3, 0}, {4, 0}, {606, 84}, {607, 85}, {610, 85}, {712, 99}, {713, 100}};
    mLevel->mLayout.mFillableCount = 713;
    for (const Case& c : cases)
    {
        mLevel->mFilledCount = c.filled - 1;
        mLevel->CountFilledSquare();
        EXPECT_EQ(mPlayer->mFillPercent, c.percent) << c.filled << " squares";
    }
}

TEST_F(LevelSplit, BunchesOnlyForPercentagesReached)
{
    struct Case
    {
        int fillable, bunches;
    } cases[] = {{30, 0}, {100, 20}};
    for (const Case& c : cases)
    {
        mLevel->mLayout.mFillableCount = c.fillable;
        mLevel->mFilledCount = 0;
        mPlayer->mFillPercent = 0;
        mPlayer->mBunchesThisLevel = 0;
        for (int i = 0; i < c.fillable; ++i)
            mLevel->CountFilledSquare();
        EXPECT_EQ(mPlayer->mFillPercent, 100);
        EXPECT_EQ(mPlayer->mBunchesThisLevel, c.bunches) << c.fillable;
    }
}

// The coin waits from the fifth level on, on a square with field two points
// around it, and the square collects it when filled.
using LevelCoin = LevelTest;

TEST_F(LevelCoin, ComesFromTheFifthLevelOnAwayFromTheEdge)
{
    for (int level : {3, 4, 9})
    {
        mPlayer->mLevel = level;
        mPlayer->mSectionProgress = 1;
        Board* board = new Board();
        TickUntilState(board->mLevel, LEVEL_PLAYING);
        BonusCoin* coin = board->mLevel->mBonusCoin;
        int col = coin->mColumn, row = coin->mRow;
        bool placed = col >= 0 && CellAt(col, row).fill->mCoin == coin;
        EXPECT_EQ(placed, level >= 4) << level;
        if (placed)
        {
            EXPECT_TRUE(col >= 2 && col <= 37 && row >= 2 && row <= 29) << col << "," << row;
        }
        delete board;
    }
}
