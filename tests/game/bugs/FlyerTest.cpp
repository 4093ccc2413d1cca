#include <cmath>

#include "BugFixture.h"
#include "game/bugs/BugBrainBee.h"
#include "game/bugs/BugBrainDragonFly.h"
#include "game/bugs/BugBrainSkeeter.h"
#include "game/bugs/BugFactory.h"
#include "game/bugs/BugImg.h"
#include "game/bugs/FlyerSprite.h"
#include "game/shell/KeyModifier.h"

using namespace BugTests;

class FlyerTest : public BugTest
{
protected:
    void PipeRow(int row, int from, int to, int shape)
    {
        for (int c = from; c <= to; ++c)
            SetPipe(c, row, shape);
    }
    void PipeColumn(int column, int from, int to, int shape)
    {
        for (int r = from; r <= to; ++r)
            SetPipe(column, r, shape);
    }
    void SetPipe(int column, int row, int shape)
    {
        PipeObj* pipe = CellAt(column, row).pipe;
        pipe->mShape = shape;
        pipe->Activate(pipe, false);
    }
    BugBrainBee* Wasp(float x, float y)
    {
        auto* wasp = static_cast<BugBrainBee*>(CreateBug(BUG_BEE));
        wasp->PlaceAtCell(10, 10);
        wasp->mParams[PARAM_X] = x;
        wasp->mParams[PARAM_Y] = y;
        return wasp;
    }
};

TEST_F(FlyerTest, AWaspStartsRightAndUp)
{
    auto* wasp = static_cast<BugBrainBee*>(CreateBug(BUG_BEE));
    wasp->PlaceAtCell(10, 10);
    EXPECT_EQ(wasp->VelocityX(), 1);
    EXPECT_EQ(wasp->VelocityY(), -1);
    Tick(2);
    EXPECT_GT(wasp->mParams[PARAM_X], 310);
    EXPECT_LT(wasp->mParams[PARAM_Y], 310);
}

TEST_F(FlyerTest, AWaspProbeBouncesOffPipesAndEdges)
{
    PipeRow(5, 10, 25, PIPE_HORIZONTAL);
    PipeColumn(30, 10, 20, PIPE_VERTICAL);
    SetPipe(20, 20, PIPE_CORNER);
    struct Case
    {
        float x, y;
        int expected;
    };
    const Case cases[] = {
        {500, 200, 1},  // a horizontal pipe ahead: reverse vy
        {900, 500, 2},  // a vertical pipe: reverse vx
        {600, 650, 3},  // a corner
        {1230, 800, 2}, // the right edge acts as a vertical wall
        {100, 0, 1},    // the top edge
        {100, 900, 0},  // open field
    };
    for (const Case& c : cases)
    {
        BugBrainBee* wasp = Wasp(c.x, c.y);
        EXPECT_EQ(wasp->ProbeAhead(), c.expected) << c.x << "," << c.y;
        EXPECT_TRUE(wasp->mAlive);
    }
}

TEST_F(FlyerTest, AWallWithinEightStepsKillsTheWasp)
{
    PipeRow(5, 10, 25, PIPE_HORIZONTAL);
    BugBrainBee* wasp = Wasp(500, 31 * 6 + 3);
    wasp->ProbeAhead();
    EXPECT_FALSE(wasp->mAlive);
}

// A wall laid beside a flying wasp: the look-ahead kills it, and the dead
// wasp falls through its death sequence to its deletion instead of flying
// on over the field.
TEST_F(FlyerTest, AWaspNextToANewWallDiesAndLeavesTheRegistry)
{
    PipeRow(5, 10, 25, PIPE_HORIZONTAL);
    BugBrainBee* wasp = Wasp(500, 31 * 6 + 3);
    ASSERT_TRUE(BugObj::IsRegistered(wasp));
    Tick(1);
    ASSERT_FALSE(wasp->mAlive);
    EXPECT_EQ(wasp->mCurrentSequence, wasp->mSequences[wasp->mDeathSequence]) << "falling, not flying";
    int frames = 1;
    while (BugObj::IsRegistered(wasp) && frames < 1000)
        Tick(1), ++frames;
    EXPECT_FALSE(BugObj::IsRegistered(wasp)) << "deleted at the end of its death sequence";
    EXPECT_LT(frames, 700);
    EXPECT_EQ(gLiveBugCount, 0);
}

TEST_F(FlyerTest, BouncesReverseOneSpeedAndCornersPickEither)
{
    BugBrainBee* wasp = Wasp(500, 500);
    wasp->Bounce(1);
    EXPECT_EQ(wasp->VelocityY(), 1);
    wasp->Bounce(2);
    EXPECT_EQ(wasp->VelocityX(), -1);
    int flippedX = 0;
    for (int i = 0; i < 40; ++i)
    {
        float vx = wasp->VelocityX(), vy = wasp->VelocityY();
        wasp->Bounce(3);
        EXPECT_NE(vx == wasp->VelocityX(), vy == wasp->VelocityY());
        flippedX += vx != wasp->VelocityX();
    }
    EXPECT_GT(flippedX, 5);
    EXPECT_LT(flippedX, 35);
    // Only a bounce while darting plays its sound.
    TakeSounds();
    wasp->Bounce(1);
    EXPECT_EQ(TakeSounds(), std::vector<int>{});
    wasp->mPhase = 3;
    wasp->Bounce(1);
    EXPECT_EQ(TakeSounds(), std::vector<int>{48});
    wasp->Bounce(0);
    EXPECT_EQ(TakeSounds(), std::vector<int>{});
}

TEST_F(FlyerTest, AWaspDanceStunWindsUpThenSpinsOnTheSpot)
{
    struct Case
    {
        int frames, spin;
    };
    for (const Case& c : {Case{1500, 1400}, Case{120, 50}})
    {
        BugBrainBee* wasp = Wasp(600, 600);
        EXPECT_FALSE(wasp->Stun(STUN_DANCE, c.frames));
        EXPECT_EQ(wasp->mPhase, 2);
        float x = wasp->mParams[PARAM_X];
        Tick(100);
        EXPECT_EQ(wasp->mPhase, 4) << c.frames;
        EXPECT_EQ(wasp->mPhaseTimer, c.spin) << c.frames;
        EXPECT_EQ(wasp->mParams[PARAM_X], x);
        // No dance for the wasp's sprite: it keeps its hover loop.
        auto* sprite = static_cast<FlyerSprite*>(wasp->mSprite);
        EXPECT_EQ(sprite->mCurrentSequence, sprite->mSequences[sprite->mMainSequence]);
        wasp->Kill(false, false, false);
    }
}

TEST_F(FlyerTest, AMosquitoTakesTheLowestOfEqualFarthestHeadings)
{
    PipeRow(4, 0, 39, PIPE_HORIZONTAL);
    PipeRow(6, 0, 39, PIPE_HORIZONTAL);
    auto* skeeter = static_cast<BugBrainSkeeter*>(CreateBug(BUG_SKEETER));
    skeeter->PlaceAtCell(19, 5);
    // Halfway between the corridor's two ends: east and west tie.
    skeeter->mParams[PARAM_X] = 31 * 19.5f;
    skeeter->mParams[PARAM_Y] = 31 * 5;
    float best = skeeter->ChooseHeading();
    EXPECT_FLOAT_EQ(best, 604.5f);
    EXPECT_FLOAT_EQ(skeeter->mFlightAngle, 0);
    ASSERT_NE(skeeter->mTargetCell, nullptr);
    EXPECT_EQ(skeeter->mTargetCell->column, 39);
}

TEST_F(FlyerTest, AMosquitoWithNoOpenCellHoversAndClaimedCellsOnlyBlockAhead)
{
    for (int c = 9; c <= 11; ++c)
        PipeColumn(c, 9, 11, PIPE_CORNER);
    auto* skeeter = static_cast<BugBrainSkeeter*>(CreateBug(BUG_SKEETER));
    skeeter->PlaceAtCell(10, 10);
    EXPECT_EQ(skeeter->mTargetCell, nullptr);
    EXPECT_EQ(KeyValue(skeeter->mHoverKey, PARAM_X), 310);
    EXPECT_EQ(KeyValue(skeeter->mHoverKey, PARAM_Y), 310);

    CellAt(25, 20).fill->mQueued = true;
    skeeter->mParams[PARAM_X] = 20 * 31;
    skeeter->mParams[PARAM_Y] = 20 * 31 + 5;
    EXPECT_GT(skeeter->RayLength(0, skeeter->mParams[PARAM_X], skeeter->mParams[PARAM_Y]), 31 * 6);
    skeeter->mFlightAngle = 0;
    EXPECT_FALSE(skeeter->IsBlockedAhead());
    skeeter->mParams[PARAM_X] = 24 * 31;
    EXPECT_TRUE(skeeter->IsBlockedAhead());
}

TEST_F(FlyerTest, ADragonflyDartsToThreeCellsShortOfTheNextPipe)
{
    struct Case
    {
        int wall, target; // -1: no target
    };
    const Case cases[] = {{21, 18}, {18, 15}, {15, 14}, {14, -1}, {12, -1}};
    for (const Case& c : cases)
    {
        for (int col = 0; col < 40; ++col)
        {
            PipeObj* pipe = CellAt(col, 8).pipe;
            pipe->Deactivate(pipe);
        }
        SetPipe(c.wall, 8, PIPE_VERTICAL);
        auto* fly = static_cast<BugBrainDragonFly*>(CreateBug(BUG_DRAGONFLY));
        fly->BugObj::PlaceAtCell(10, 8);
        fly->mParams[PARAM_SCALE_X] = 1;
        fly->FindRunEnd();
        EXPECT_EQ(fly->mHeading, HEADING_RIGHT);
        EXPECT_EQ(fly->mTargetCell ? fly->mTargetCell->column : -1, c.target) << "wall " << c.wall;
        fly->Kill(false, false, false);
    }
}

TEST_F(FlyerTest, FlyerStunsReturnFalseAndKillsLaunchWithTheirSpeedAndGravity)
{
    struct Case
    {
        int kind;
        float speed, gravity;
    };
    const Case cases[] = {{BUG_SKEETER, 7.6f, 0.16f}, {BUG_BEE, 8, 0.17f}, {BUG_DRAGONFLY, 8, 0.17f}};
    for (const Case& c : cases)
    {
        BugObj* bug = CreateBug(c.kind);
        bug->PlaceAtCell(5, 5);
        EXPECT_FALSE(bug->Stun(STUN_DAZED, 10)) << c.kind;
        EXPECT_EQ(bug->mStunFrames, 10);
        EXPECT_EQ(bug->Kill(true, true, false), 1);
        KeyFrame* launch = bug->mCurrentKeyFrame;
        ASSERT_NE(launch, nullptr);
        float cx = launch->mModifiers[PARAM_X]->mArgC;
        float cy = launch->mModifiers[PARAM_Y]->mArgC;
        EXPECT_NEAR(std::sqrt(cx * cx + cy * cy), c.speed, 1e-4) << c.kind;
        EXPECT_GT(cy, 0) << "upwards";
        EXPECT_FLOAT_EQ(launch->mModifiers[PARAM_Y]->mArgB, -c.gravity) << c.kind;
        EXPECT_TRUE(bug->mAirborne);
    }
}

TEST_F(FlyerTest, PiecesShownWithoutPipeAreNoWall)
{
    // While the field assembles every piece is active; those without pipe
    // neither kill nor turn a flyer.
    for (int c = 10; c <= 20; ++c)
        PipeColumn(c, 10, 20, PIPE_NONE);
    BugBrainBee* wasp = Wasp(31 * 15, 31 * 15);
    EXPECT_EQ(wasp->ProbeAhead(), 0);
    EXPECT_TRUE(wasp->mAlive);
}
