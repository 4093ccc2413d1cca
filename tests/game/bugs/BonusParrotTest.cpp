// The parrot on the monkey's level: its flight to the nearest horizontal
// pipe and the tie rule, its walk along a row (also one with a missing
// link), what it pecks and what it does not, and its flight off.
#include <cmath>

#include "PowerUpScene.h"
#include "game/bugs/BonusParrot.h"
#include "game/level/PipeObj.h"
#include "game/level/PipeShape.h"

using namespace PowerUpTests;

namespace
{
class BonusParrotTest : public PowerUpScene
{
protected:
    void SetUp() override
    {
        PowerUpScene::SetUp();
        ClearPipes();
    }

    // A pipe row from column c0 to c1: corners at its ends.
    void LayRow(int row, int c0, int c1)
    {
        for (int c = c0; c <= c1; ++c)
        {
            PipeObj* pipe = CellAt(c, row).pipe;
            pipe->mShape = c == c0 || c == c1 ? PIPE_CORNER : PIPE_HORIZONTAL;
            pipe->Activate(pipe, true);
        }
        RebuildAllLinks();
    }

    BonusParrot* Send()
    {
        BonusParrot* parrot = static_cast<BonusParrot*>(Deliver(BONUS_PARROT));
        Player::HandleClick(1);
        return parrot;
    }

    int TicksUntilWalking(BonusParrot* parrot, int limit)
    {
        for (int n = 1; n <= limit; ++n)
        {
            Tick(1);
            if (parrot->mWalking)
                return n;
        }
        return -1;
    }
};

TEST_F(BonusParrotTest, FlightTakes32FramesPlusAQuarterOfTheDistance)
{
    LayRow(25, 2, 30);
    BonusParrot* parrot = Send();
    ASSERT_EQ(parrot->mBonusState, BONUS_DEPLOYED);
    PipeObj* pipe = parrot->mCurrentPipe;
    ASSERT_EQ(pipe->mShape, PIPE_HORIZONTAL);
    float a = parrot->mFlightKey->mValues[PARAM_X], d = parrot->mFlightKey->mValues[PARAM_Y];
    float distance = std::hypot(pipe->mParams[PARAM_X] - a, pipe->mParams[PARAM_Y] - d);
    int frames = (int)(distance * 0.25f + 32);
    EXPECT_EQ((int)parrot->mFlightKey->GetLength(), frames);
    EXPECT_EQ(TicksUntilWalking(parrot, 600), frames + 1) << "the first key frame takes one update more";
    EXPECT_EQ(mMonkey->mHeldBonus, parrot) << "still the player's, through its use count";
    EXPECT_EQ(mMonkey->mHolding, 0);
}

TEST_F(BonusParrotTest, TieGoesToTheUpperRowThenTheLeft)
{
    struct Case
    {
        float x, y;
        int col, row;
    };
    LayRow(10, 5, 9);  // horizontal pieces at columns 6..8
    LayRow(14, 5, 9);
    const Case cases[] = {
        {7 * 31, 12 * 31, 7, 10},   // rows 10 and 14 equally far: the upper
        {7.5f * 31, 10 * 31, 7, 10}, // columns 7 and 8 equally far: the left
    };
    for (const Case& c : cases)
    {
        PipeObj* pipe = BonusParrot::NearestHorizontalPipe(c.x, c.y);
        ASSERT_NE(pipe, nullptr);
        EXPECT_EQ(pipe->mColumn, c.col);
        EXPECT_EQ(pipe->mRow, c.row);
    }
}

TEST_F(BonusParrotTest, NoHorizontalPipeRefusesTheClick)
{
    BonusParrot* parrot = static_cast<BonusParrot*>(Deliver(BONUS_PARROT));
    Player::HandleClick(1);
    EXPECT_EQ(parrot->mBonusState, BONUS_HELD);
    EXPECT_EQ(mMonkey->mHolding, 1);
}

TEST_F(BonusParrotTest, WalkWithAMissingRightLinkStandsAndTurns)
{
    LayRow(20, 3, 12);
    CellAt(12, 20).pipe->Deactivate(CellAt(12, 20).pipe); // the row's right end is gone
    RebuildAllLinks();
    BonusParrot* parrot = Send();
    ASSERT_GT(TicksUntilWalking(parrot, 600), 0);
    Tick(800);
    EXPECT_TRUE(parrot->mWalking);
    EXPECT_NE(parrot->mCurrentPipe, nullptr);
    EXPECT_GE(parrot->mParams[PARAM_X], 3 * 31 - 1);
    EXPECT_LE(parrot->mParams[PARAM_X], 12 * 31 + 1);
}

TEST_F(BonusParrotTest, PecksABugAheadButNotOneTwoColumnsBehind)
{
    LayRow(20, 3, 30);
    MakeBug(36, 3); // far away, so the field is never cleared
    BonusParrot* parrot = Send();
    ASSERT_GT(TicksUntilWalking(parrot, 600), 0);
    parrot->mTarget = nullptr;
    Tick(1);
    int col = parrot->mCellColumn;
    int ahead = parrot->mFacing > 0 ? 2 : -2;
    StillBug* behind = MakeBug(col - ahead, 20);
    Tick(2); // the bug enters its cell's list on its own update
    EXPECT_EQ(parrot->mTarget, nullptr) << "two columns behind is not seen";
    behind->Kill(false, false, false);
    StillBug* front = MakeBug(parrot->mCellColumn + ahead, 20);
    parrot->mTarget = nullptr;
    Tick(2);
    EXPECT_EQ(parrot->mTarget, front);
    Tick(40);
    EXPECT_FALSE(front->mAlive);
}

TEST_F(BonusParrotTest, NoPeckOnACornerCell)
{
    LayRow(20, 3, 30);
    BonusParrot* parrot = Send();
    ASSERT_GT(TicksUntilWalking(parrot, 600), 0);
    // Stand the parrot on the row's left corner.
    parrot->SetParam(PARAM_FRAME, 0);
    parrot->ClearSequences();
    parrot->SetParam(PARAM_X, 3 * 31);
    parrot->SetParam(PARAM_Y, 20 * 31);
    MakeBug(4, 20);
    Tick(3);
    EXPECT_EQ(parrot->mCellColumn, 3);
    EXPECT_EQ(parrot->mTarget, nullptr);
}

TEST_F(BonusParrotTest, AllBugsDeadItFliesOffIn300FramesAndResets)
{
    LayRow(20, 3, 30);
    StillBug* bug = MakeBug(35, 5);
    BonusParrot* parrot = Send();
    ASSERT_GT(TicksUntilWalking(parrot, 600), 0);
    bug->Kill(false, false, false); // the last bug
    EXPECT_TRUE(parrot->mLeaving);
    EXPECT_EQ(gCurrentBonus, nullptr);
    Tick(300);
    EXPECT_TRUE(parrot->IsActive());
    Tick(2);
    EXPECT_FALSE(parrot->IsActive());
    EXPECT_EQ(mMonkey->mHeldBonus, nullptr);
}

TEST_F(BonusParrotTest, LevelEndTakesTheParrotBackAtOnce)
{
    LayRow(20, 3, 30);
    BonusParrot* parrot = Send();
    Tick(100);
    EndBonusesForLevel();
    EXPECT_FALSE(parrot->IsActive());
    EXPECT_FALSE(parrot->mLeaving);
    EXPECT_EQ(mMonkey->mHeldBonus, nullptr);
}

} // namespace
