// Counting the two sides of a rope and choosing what a fill wave takes, on
// synthetic fields: rectangles of open squares framed by pipes.
#include "game/level/PipeShape.h"
#include "game/level/RopeSplit.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct Field
{
    bool open[kGridCells] = {};
    int pipe[kGridCells];

    Field()
    {
        for (int& p : pipe)
            p = RopeSplit::kNoPipe;
    }
    // Points x0..x1, y0..y1 framed by pipes; their squares open.
    void Rectangle(int x0, int y0, int x1, int y1)
    {
        for (int c = x0; c <= x1; ++c)
            for (int r = y0; r <= y1; ++r)
            {
                bool edgeX = c == x0 || c == x1, edgeY = r == y0 || r == y1;
                if (edgeX && edgeY)
                    pipe[c * kGridRows + r] = PIPE_CORNER;
                else if (edgeY)
                    pipe[c * kGridRows + r] = PIPE_HORIZONTAL;
                else if (edgeX)
                    pipe[c * kGridRows + r] = PIPE_VERTICAL;
                if (c < x1 && r < y1)
                    open[c * kGridRows + r] = true;
            }
    }
};

std::unique_ptr<RopeSplit> Split(const Field& field, int a, int b, int column, int start, int end, bool allGone = false)
{
    auto split = std::make_unique<RopeSplit>();
    split->BuildHalfGrid(field.open, field.pipe);
    split->MarkRope(a, b, column, start, end);
    split->CountSides(a, b, column, start, end);
    split->Choose(allGone);
    return split;
}
} // namespace

TEST(RopeSplit, ChoiceBySizes)
{
    struct Case
    {
        int sizeA, sizeB;
        bool allGone, side3, side2;
    } cases[] = {
        {100, 200, false, true, false},  // side 3 smaller
        {200, 100, false, false, true},  // side 2 smaller
        {150, 150, false, false, true},  // a tie fills side 2
        {20, 32, false, true, true},     // both tiny
        {33, 32, false, false, true},    // one just above the tiny limit
        {0, 500, false, false, false},   // an empty side fills nothing
        {500, 0, false, false, false},
        {0, 500, true, true, true},      // no bug left: both
        {100, 200, true, true, true},
    };
    for (const Case& c : cases)
    {
        RopeSplit split;
        split.mSizeA = c.sizeA;
        split.mSizeB = c.sizeB;
        split.Choose(c.allGone);
        EXPECT_EQ(split.mFillSide3, c.side3) << c.sizeA << "/" << c.sizeB;
        EXPECT_EQ(split.mFillSide2, c.side2) << c.sizeA << "/" << c.sizeB;
    }
}

TEST(RopeSplit, EqualHalvesFillSideTwoBecauseSideThreeCountsTheRope)
{
    Field field;
    field.Rectangle(0, 0, 10, 10);
    auto split = Split(field, 4, 5, 0, 0, 10);
    EXPECT_EQ(split->mSizeB, 19 * 9);
    EXPECT_EQ(split->mSizeA, 19 * 9 + 11);
    EXPECT_FALSE(split->mFillSide3);
    EXPECT_TRUE(split->mFillSide2);
    EXPECT_EQ(split->mSide[3 * kGridRows + 4], 2);
    EXPECT_EQ(split->mSide[3 * kGridRows + 5], 3);
    EXPECT_EQ(split->mSide[9 * kGridRows + 9], 3);
}

TEST(RopeSplit, ColumnRopeSidesLeftAndRight)
{
    Field field;
    field.Rectangle(0, 0, 10, 10);
    auto split = Split(field, 3, 6, 1, 0, 10);
    EXPECT_EQ(split->mSizeB, 5 * 19);
    EXPECT_EQ(split->mSizeA, 13 * 19 + 11);
    EXPECT_TRUE(split->mFillSide2);
    EXPECT_FALSE(split->mFillSide3);
    for (int r = 0; r < 10; ++r)
    {
        EXPECT_EQ(split->mSide[2 * kGridRows + r], 2) << r;
        EXPECT_EQ(split->mSide[3 * kGridRows + r], 3) << r;
    }
    EXPECT_EQ(split->mSide[10 * kGridRows + 0], 0); // outside the field
}

TEST(RopeSplit, TwoTinySidesFillBoth)
{
    Field field;
    field.Rectangle(5, 5, 9, 7); // 4 x 2 squares, rope along row 6
    auto split = Split(field, 6, 6, 0, 5, 9);
    EXPECT_EQ(split->mSizeB, 7);
    EXPECT_EQ(split->mSizeA, 7 + 5);
    EXPECT_TRUE(split->mFillSide3);
    EXPECT_TRUE(split->mFillSide2);
}

TEST(RopeSplit, SideWithNoOpenCellFillsNothing)
{
    Field field;
    field.Rectangle(0, 0, 10, 10);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 5; ++r)
            field.open[c * kGridRows + r] = false; // already filled above the rope
    auto split = Split(field, 4, 5, 0, 0, 10);
    EXPECT_EQ(split->mSizeB, 0);
    EXPECT_FALSE(split->mFillSide3);
    EXPECT_FALSE(split->mFillSide2);
    split->Choose(true);
    EXPECT_TRUE(split->mFillSide3 && split->mFillSide2);
}

TEST(RopeSplit, CornerMarksCloseTheFrameButNotTowardStraightNeighbours)
{
    Field field;
    field.Rectangle(0, 0, 4, 4);
    RopeSplit split;
    split.BuildHalfGrid(field.open, field.pipe);
    // The corner at (4, 4) walls the half cells toward its neighbours.
    EXPECT_EQ(split.HalfAt(8, 7), RopeSplit::HALF_WALL);
    EXPECT_EQ(split.HalfAt(7, 8), RopeSplit::HALF_WALL);
    // A corner whose right neighbour is a vertical piece does not mark toward it.
    Field t;
    t.pipe[2 * kGridRows + 2] = PIPE_CORNER;
    t.pipe[3 * kGridRows + 2] = PIPE_VERTICAL;
    split.BuildHalfGrid(t.open, t.pipe);
    EXPECT_EQ(split.HalfAt(5, 4), RopeSplit::HALF_NOTHING);
    EXPECT_EQ(split.HalfAt(4, 4), RopeSplit::HALF_WALL);
    t.pipe[3 * kGridRows + 2] = PIPE_CORNER;
    split.BuildHalfGrid(t.open, t.pipe);
    EXPECT_EQ(split.HalfAt(5, 4), RopeSplit::HALF_WALL);
}

// The last column's and row's squares reach X = 80 and Y = 64; the grid
// holds them and nothing beyond is written.
TEST(RopeSplit, LastColumnAndRowStayInsideTheHalfGrid)
{
    Field field;
    for (bool& o : field.open)
        o = true;
    auto split = std::make_unique<RopeSplit>();
    split->mFloodCount = 12345;
    split->mSizeA = 777;
    split->BuildHalfGrid(field.open, field.pipe);
    EXPECT_EQ(split->mFloodCount, 12345);
    EXPECT_EQ(split->mSizeA, 777);
    EXPECT_EQ(split->HalfAt(80, 64), RopeSplit::HALF_OPEN);
    // One flood over the whole open lattice runs without recursion.
    split->mFloodCount = 0;
    split->FloodSide(1, 1, 3);
    EXPECT_EQ(split->mFloodCount, 79 * 63);
    EXPECT_EQ(split->mSide[39 * kGridRows + 31], 3);
    EXPECT_EQ(split->HalfAt(80, 64), RopeSplit::HALF_OPEN); // floods never enter X 80 / Y 64
}
