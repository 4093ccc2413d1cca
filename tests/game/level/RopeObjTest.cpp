#include <gtest/gtest.h>

#include "PlayerLevelScene.h"
#include "game/bugs/BugObj.h"
#include "game/shell/KeyFrame.h"

namespace
{
class Rope : public PlayerLevelScene
{
protected:
    // A horizontal shot from (20, 10) to the border pipes: arrow 0 crosses
    // 20 lattice steps, arrow 1 19.
    void LaunchAcross() { RopeObj::Launch(mRope, false, 20, 10, 0, 39); }

    // Frames until both arrows have arrived.
    int FramesToComplete()
    {
        int frames = 0;
        while (!RopeObj::IsCompleted(mRope) && frames < 1000)
        {
            Tick(1);
            ++frames;
        }
        return frames;
    }

    // A bug box centred on an object's screen position, moved across.
    int Touch(ObjBase* at, float dx = 0, float dy = 0, float size = 4)
    {
        return mRope->HitTest(at->mScreenX + dx, at->mScreenY + dy, size, size);
    }
};
}

TEST_F(Rope, TwentyStepsTakeTheirFlightTimeAtTheRopeSpeed)
{
    struct Case
    {
        float mFactor;
        int mLength;
    };
    // The squares the first rope closes off fill in behind it (the fixture's
    // squares are not the laid-out field's, so the share can pass 100); the
    // level must not end, and reset the rope, while the second one flies.
    gCurrentPlayer->mFillTarget = 1 << 20;
    for (const Case& c : {Case{1.0f, 258}, Case{0.5f, 134}})
    {
        Player::SetShotSpeedFactor(c.mFactor);
        LaunchAcross();
        EXPECT_EQ((int)mRope->mFlightFrame[0]->GetLength(), c.mLength) << c.mFactor;
        EXPECT_EQ(RopeObj::State(mRope), ROPE_FLYING);
        int frames = FramesToComplete();
        EXPECT_GE(frames, c.mLength - 1) << c.mFactor;
        EXPECT_LE(frames, c.mLength + 1) << c.mFactor;
        EXPECT_EQ(RopeObj::State(mRope), ROPE_COMPLETED);
        Player::SetShotSpeedFactor(1.0f);
    }
}

TEST_F(Rope, ArrowHeadsAndTheLineByArrowKind)
{
    struct Case
    {
        int mKind;
        int mLine;  // a bug on the rope halfway between the arrows
        int mHead;  // then a bug on arrow 1's head
        int mLivesLost;
    };
    const Case cases[] = {
        {ARROW_FLAMING, 0, 2, 0},
        {ARROW_MAGIC, 0, 3, 0},
        {ARROW_PLAIN, 3, 0, 1}, // the line snaps it; the head then finds it snapping
    };
    for (const Case& c : cases)
    {
        Player::SetArrowKind(c.mKind);
        LaunchAcross();
        Tick(40);
        int lives = mMonkey->mLives;
        float midX = (mRope->mArrows[0]->mScreenX + mRope->mArrows[1]->mScreenX) / 2;
        ASSERT_GT(mRope->mArrows[1]->mScreenX - mRope->mArrows[0]->mScreenX, 100);
        EXPECT_EQ(mRope->HitTest(midX, mRope->mArrows[0]->mScreenY, 4, 4), c.mLine) << c.mKind;
        EXPECT_EQ(Touch(mRope->mArrows[1]), c.mHead) << c.mKind;
        EXPECT_EQ(lives - mMonkey->mLives, c.mLivesLost) << c.mKind;
        mRope->Restart();
        mMonkey->mShotPhase = SHOT_NONE;
    }
}

TEST_F(Rope, PlainLineSnapsOnceForTwoBugsInOneFrame)
{
    Player::SetArrowKind(ARROW_PLAIN);
    LaunchAcross();
    Tick(60);
    int lives = mMonkey->mLives;
    float x = mRope->mArrows[0]->mScreenX + 60; // between the arrows
    float y = mRope->mArrows[0]->mScreenY;
    EXPECT_EQ(mRope->HitTest(x, y, 4, 4), 3);
    EXPECT_EQ(mRope->HitTest(x + 10, y, 4, 4), 0);
    EXPECT_EQ(mMonkey->mLives, lives - 1);
    EXPECT_EQ(RopeObj::State(mRope), ROPE_SNAPPING);
    // A box that only meets the line's widened edge still touches it.
    EXPECT_EQ(mRope->mSnapTimer, 310);
}

TEST_F(Rope, SnappedRopeNeverCompletesAndGoesIdleAfterItsTimer)
{
    Player::SetArrowKind(ARROW_PLAIN);
    LaunchAcross();
    Tick(30);
    ASSERT_EQ(Touch(mRope->mArrows[0]), 3);
    int frames = 0;
    while (RopeObj::State(mRope) == ROPE_SNAPPING && frames < 1000)
    {
        Tick(1);
        ++frames;
        ASSERT_FALSE(RopeObj::IsCompleted(mRope));
    }
    EXPECT_EQ(frames, 310);
    EXPECT_EQ(RopeObj::State(mRope), ROPE_IDLE);
    Tick(300);
    EXPECT_FALSE(RopeObj::IsCompleted(mRope));
    EXPECT_EQ(mRope->HitTest(0, 0, 4000, 4000), 0);
}

TEST_F(Rope, TouchingEdgesCountAsContact)
{
    Player::SetArrowKind(ARROW_FLAMING);
    LaunchAcross();
    Tick(40);
    ObjBase* head = mRope->mArrows[1];
    // A flaming head is 8 along a row and 5 across; a 4-unit box meets it
    // with its edge 10 units to the side, misses at 10.5.
    EXPECT_EQ(Touch(head, 10, 0), 2);
    EXPECT_EQ(Touch(head, 10.5f, 0), 0);
    EXPECT_EQ(Touch(head, 0, 7), 2);
    EXPECT_EQ(Touch(head, 0, 7.5f), 0);
}

TEST_F(Rope, PreviewLaysOutAgainOnlyForANewSpanOrAMovedMonkey)
{
    AimAt(15, 10);
    ASSERT_EQ(RopeObj::State(mRope), ROPE_PREVIEW);
    ASSERT_TRUE(mRope->mVertical);
    float far = mRope->mPreviewFar[0]->mValues[PARAM_Y];
    float dx = mRope->mPreviewDX;
    AimAt(15, 10, 1);
    EXPECT_EQ(mRope->mPreviewDX, dx); // under 1.4 units: unchanged
    AimAt(15, 10, 2);
    EXPECT_NE(mRope->mPreviewDX, dx);
    EXPECT_EQ(mRope->mPreviewFar[0]->mValues[PARAM_Y], far); // the pipe end stays
    AimAt(0, 10); // a pipe: no aim, the preview ends
    EXPECT_EQ(RopeObj::State(mRope), ROPE_IDLE);
}

namespace
{
// A bug standing on a lattice point that records its kill.
class StandingBug : public BugObj
{
public:
    StandingBug(int col, int row)
    {
        GridCell& cell = CellAt(col, row);
        mCellNext = cell.mFirstBug;
        cell.mFirstBug = this;
    }
    int Kill(bool chain, bool, bool) override
    {
        ++mKills;
        mChained = chain;
        return 0;
    }
    int mKills = 0;
    bool mChained = true;
};
}

TEST_F(Rope, EachMagicArrowStrikesTheWallAtTheOtherEnd)
{
    StandingBug nearEnd(0, 10); // arrow 0 flies here, 20 steps
    StandingBug farEnd(39, 10); // arrow 1 flies here, 19 steps
    Player::SetArrowKind(ARROW_MAGIC);
    LaunchAcross();
    while (mRope->mArrowFlying[1] && mFrame < 1000)
        Tick(1);
    // Arrow 1 arrived first and struck at arrow 0's end.
    EXPECT_TRUE(mRope->mArrowFlying[0]);
    EXPECT_EQ(nearEnd.mKills, 1);
    EXPECT_EQ(farEnd.mKills, 0);
    EXPECT_EQ(mRope->mStrikeTimers[1], 100);
    EXPECT_FALSE(nearEnd.mChained);
    while (!RopeObj::IsCompleted(mRope) && mFrame < 1000)
        Tick(1);
    EXPECT_EQ(farEnd.mKills, 1);
    EXPECT_EQ(mMonkey->mLives, 6);
    for (GridCell& cell : gGrid)
        cell.mFirstBug = nullptr;
}
