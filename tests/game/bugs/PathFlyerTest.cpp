#include <cmath>

#include "BugFixture.h"
#include "game/bugs/BugBrainFly.h"
#include "game/bugs/BugBrainMoth.h"
#include "game/bugs/BugFactory.h"
#include "game/shell/MotionPath.h"

using namespace BugTests;

class PathFlyerTest : public BugTest
{
protected:
    void SetUp() override
    {
        BugTest::SetUp();
        for (MotionPath** paths : {gFlyPaths, gMothPaths})
        {
            delete paths[0];
            paths[0] = new MotionPath();
            SetPathPoints(paths[0], 30);
        }
    }
    void TearDown() override
    {
        for (MotionPath** paths : {gFlyPaths, gMothPaths})
        {
            delete paths[0];
            paths[0] = nullptr;
        }
        BugTest::TearDown();
    }
    // A straight path of n points to the right.
    static void SetPathPoints(MotionPath* path, int n)
    {
        path->mCount = n;
        for (int i = 0; i < n; ++i)
        {
            path->mX[i] = static_cast<float>(i);
            path->mY[i] = 0;
            path->mHeading[i] = 0;
        }
    }
    // The monkey next to the bug, its aim moving by (dx, dy) a frame.
    void MonkeyBeside(BugObj* bug, float distance, float dx, float dy)
    {
        mPlayer->mWorldParams[PARAM_X] = bug->mWorldParams[PARAM_X] + distance;
        mPlayer->mWorldParams[PARAM_Y] = bug->mWorldParams[PARAM_Y];
        mPlayer->mAimMotionX = dx;
        mPlayer->mAimMotionY = dy;
    }
    static int FlyerColumn(BugObj* bug) { return static_cast<int>(bug->mParams[PARAM_X] / 31); }
    static int FlyerRow(BugObj* bug) { return static_cast<int>(bug->mParams[PARAM_Y] / 31); }
    void SendEvent(BugObj* bug, KeyFrame* key)
    {
        KeyFrame* saved = bug->mCurrentKeyFrame;
        bug->mCurrentKeyFrame = key;
        bug->OnSequenceEvent(bug);
        bug->mCurrentKeyFrame = saved;
    }
};

TEST_F(PathFlyerTest, OnlyAnAimMovingRightOrDownScaresAFly)
{
    struct Case
    {
        float dx, dy;
        bool flees;
    };
    const Case cases[] = {{0, 0, false}, {-2, 0, false}, {0, -3, false}, {2, -1, false},
                          {2, 0, true},  {0, 2, true},   {1, 1, true}};
    for (const Case& c : cases)
    {
        auto* fly = static_cast<BugBrainFly*>(CreateBug(BUG_FLY));
        fly->PlaceAtCell(20, 15);
        Tick();
        MonkeyBeside(fly, 50, c.dx, c.dy);
        Tick();
        EXPECT_EQ(fly->mFlightState == FLIGHT_FLEEING, c.flees) << c.dx << "," << c.dy;
        EXPECT_EQ(fly->mLeaving, c.flees);
        EXPECT_EQ(fly->mAirborne, c.flees);
        fly->Kill(false, false, false);
        Tick();
    }
}

TEST_F(PathFlyerTest, TheMonkeyMustComeWithin124Units)
{
    auto* moth = static_cast<BugBrainMoth*>(CreateBug(BUG_MOTH));
    moth->PlaceAtCell(20, 15);
    Tick();
    MonkeyBeside(moth, 130, 2, 2);
    Tick();
    EXPECT_EQ(moth->mFlightState, FLIGHT_WALKING);
    MonkeyBeside(moth, 120, 2, 2);
    Tick();
    EXPECT_EQ(moth->mFlightState, FLIGHT_FLEEING);
}

TEST_F(PathFlyerTest, APathOfFewerThanTwoPointsSkipsTheTakeOff)
{
    SetPathPoints(gFlyPaths[0], 1);
    auto* fly = static_cast<BugBrainFly*>(CreateBug(BUG_FLY));
    fly->PlaceAtCell(20, 15);
    Tick();
    MonkeyBeside(fly, 10, 3, 3);
    Tick(5);
    EXPECT_EQ(fly->mFlightState, FLIGHT_WALKING);
    EXPECT_TRUE(fly->mAlive);
}

TEST_F(PathFlyerTest, AFlyingBugCannotBeHitUntilItSettlesAndDiesLandingOnAClaimedSquare)
{
    auto* fly = static_cast<BugBrainFly*>(CreateBug(BUG_FLY));
    fly->PlaceAtCell(20, 15);
    Tick();
    MonkeyBeside(fly, 10, 3, 3);
    Tick();
    ASSERT_TRUE(fly->mLeaving);
    int column = fly->mColumn, row = fly->mRow;
    CellAt(column, row).fill->mKilling = true;
    Tick();
    EXPECT_TRUE(fly->mAlive);
    CellAt(column, row).fill->mKilling = false;

    SendEvent(fly, fly->mKeys.mSettleKey);
    EXPECT_FALSE(fly->mLeaving);
    CellAt(FlyerColumn(fly), FlyerRow(fly)).fill->mQueued = true;
    SendEvent(fly, fly->mKeys.mLandKey);
    EXPECT_FALSE(fly->mAlive);
}

TEST_F(PathFlyerTest, ALandingOnAFreeSquareWalksOn)
{
    auto* moth = static_cast<BugBrainMoth*>(CreateBug(BUG_MOTH));
    moth->PlaceAtCell(20, 15);
    moth->mFlightState = FLIGHT_FLEEING;
    SendEvent(moth, moth->mKeys.mLandKey);
    EXPECT_TRUE(moth->mAlive);
    EXPECT_EQ(moth->mFlightState, FLIGHT_LANDED);
    Tick();
    EXPECT_EQ(moth->mFlightState, FLIGHT_WALKING);
    EXPECT_FALSE(moth->mAirborne);
    EXPECT_EQ(moth->mBugKind, BUG_FLY);
}

TEST_F(PathFlyerTest, AMothNearTheMonkeyHovers)
{
    auto* moth = static_cast<BugBrainMoth*>(CreateBug(BUG_MOTH));
    moth->PlaceAtCell(20, 15);
    Tick();
    MonkeyBeside(moth, 20, 0, 0);
    moth->StartDart(false);
    EXPECT_EQ(KeyLength(moth->mKeys.mDartKey), 40);
    EXPECT_EQ(KeyValue(moth->mKeys.mDartKey, PARAM_SPEED), 0);
    MonkeyBeside(moth, 300, 0, 0);
    moth->StartDart(false);
    EXPECT_FLOAT_EQ(KeyValue(moth->mKeys.mDartKey, PARAM_SPEED), 0.7f);
    // Heading for the monkey, to its right: within 3 degrees of 0.
    EXPECT_LT(std::fabs(moth->mDartAngle), 3.1f * 3.1415927f / 180);
}

TEST_F(PathFlyerTest, AFlyDartStartsFromItsHeadingCutToWholeRadians)
{
    auto* fly = static_cast<BugBrainFly*>(CreateBug(BUG_FLY));
    fly->mParams[PARAM_HEADING] = 2.9f;
    float angle = fly->PickDart(0);
    float offset = angle - 2;
    float steps = offset / (20 * 3.1415927f / 180);
    EXPECT_NEAR(steps, std::round(steps), 1e-4);
    EXPECT_LE(std::fabs(offset), 100 * 3.1415927f / 180 + 1e-4);
    fly->mParams[PARAM_HEADING] = 2.9f;
    float turned = fly->PickDart(3.1415927f); // 6.04 cut to 6, then +-5 degrees
    EXPECT_LE(std::fabs(turned - 6), 5 * 3.1415927f / 180 + 1e-4);
}
