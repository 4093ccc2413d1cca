// Bugs against the real rope shot: a plain rope a bug touches snaps and
// costs a life, the bug is dazed; a flaming arrow burns it.
#include "BugFixture.h"
#include "game/bugs/BugFactory.h"
#include "game/bugs/BugImg.h"
#include "tests/game/level/PlayerLevelScene.h"

using namespace BugTests;

namespace
{
class BugRope : public PlayerLevelScene
{
protected:
    void SetUp() override
    {
        PlayerLevelScene::SetUp();
        mLevel->mPlayLayer = mLevel;
        BugObj::ClearRegistry();
        ResetBugGlobals();
    }
    // A still bug on lattice point (c, r), in the level's frame.
    TestBug* BugAt(int c, int r)
    {
        TestBug* bug = new TestBug();
        bug->Spawn(SEGMENT_HEAD, 0, nullptr, nullptr);
        bug->PlaceAtCell(c, r);
        bug->Activate(bug, false);
        return bug;
    }
    // A horizontal shot along row 10 from (20, 10) to the border pipes,
    // flown until it snaps or completes.
    void ShootAcross()
    {
        RopeObj::Launch(mRope, false, 20, 10, 0, 39);
        for (int i = 0; i < 400 && RopeObj::State(mRope) == ROPE_FLYING; ++i)
            Tick(1);
    }
};
} // namespace

TEST_F(BugRope, APlainRopeTouchedByABugSnapsCostsALifeAndDazesTheBug)
{
    TestBug* bug = BugAt(26, 10);
    TestBug* away = BugAt(26, 20);
    Player::SetArrowKind(ARROW_PLAIN);
    int lives = mMonkey->mLives;
    ShootAcross();
    EXPECT_EQ(mMonkey->mLives, lives - 1);
    EXPECT_EQ(RopeObj::State(mRope), ROPE_SNAPPING);
    EXPECT_TRUE(bug->mAlive);
    EXPECT_EQ(bug->mStunKind, STUN_DAZED);
    EXPECT_GT(bug->mStunFrames, 100);
    EXPECT_EQ(away->mStunKind, STUN_NONE);
}

TEST_F(BugRope, AFlamingArrowBurnsTheBugItMeets)
{
    TestBug* bug = BugAt(26, 10);
    Player::SetArrowKind(ARROW_FLAMING);
    int lives = mMonkey->mLives;
    ShootAcross();
    EXPECT_FALSE(bug->mAlive);
    EXPECT_EQ(mMonkey->mLives, lives);
    EXPECT_EQ(mMonkey->mScore, 100);
}

TEST_F(BugRope, ADancingDragonflyIsNotDazedByAPlainRope)
{
    BugObj* dragonfly = CreateBug(BUG_DRAGONFLY);
    dragonfly->PlaceAtCell(26, 10);
    dragonfly->Stun(STUN_DANCE, 5000);
    ASSERT_TRUE(dragonfly->mSprite->mDancing);
    Player::SetArrowKind(ARROW_PLAIN);
    ShootAcross();
    EXPECT_EQ(dragonfly->mStunKind, STUN_DANCE);
    EXPECT_TRUE(dragonfly->mAlive);
}
