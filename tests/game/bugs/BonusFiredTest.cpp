// The fired power-ups and the shot bonuses on the monkey's level: the
// missile's trigger, blast and end, its refusal near a bug, the cannon
// ball's one kill a frame, the turret's firing range and its filled square,
// and the speed shot and arrow kinds with their ends.
#include "PowerUpScene.h"
#include "game/bugs/BonusPloon.h"
#include "game/level/FillObj.h"

using namespace PowerUpTests;

namespace
{
class BonusFiredTest : public PowerUpScene
{
};

TEST_F(BonusFiredTest, MissileBlastKillsEverythingWithin128AndResets799FramesLater)
{
    Bonus* missile = Deliver(BONUS_MISSILE);
    float x = missile->mScreenX, y = missile->mScreenY;
    StillBug* trigger = MakeBugAt(x + 300, y);
    StillBug* near = MakeBugAt(x + 300 + 45, y + 20);
    StillBug* far = MakeBugAt(x + 300 + 150, y);
    Player::HandleClick(1);
    ASSERT_EQ(missile->mBonusState, BONUS_DEPLOYED);
    int frames = 0;
    while (trigger->mAlive && frames < 300)
        Tick(1), ++frames;
    ASSERT_FALSE(trigger->mAlive);
    EXPECT_FALSE(near->mAlive);
    EXPECT_TRUE(far->mAlive);
    EXPECT_EQ(missile->mBonusState, BONUS_FINISHING);
    EXPECT_TRUE(missile->mHidden);
    Tick(798);
    EXPECT_TRUE(missile->IsActive());
    Tick(1);
    EXPECT_FALSE(missile->IsActive());
    EXPECT_EQ(missile->mBonusState, BONUS_IDLE);
}

TEST_F(BonusFiredTest, MissileIsRefusedWithABugJustAhead)
{
    Bonus* missile = Deliver(BONUS_MISSILE);
    MakeBugAt(missile->mScreenX + 49 + 30, missile->mScreenY);
    Player::HandleClick(1);
    EXPECT_EQ(mMonkey->mHeldBonus, missile) << "the player keeps it";
    EXPECT_EQ(missile->mBonusState, BONUS_HELD);
}

TEST_F(BonusFiredTest, LaunchedMissileIgnoresStop)
{
    Bonus* missile = Deliver(BONUS_MISSILE);
    Player::HandleClick(1);
    missile->Stop();
    EXPECT_EQ(missile->mBonusState, BONUS_DEPLOYED);
}

TEST_F(BonusFiredTest, CannonBallKillsAtMostOneBugPerFrame)
{
    Bonus* cannon = Deliver(BONUS_CANNON);
    float x = cannon->mScreenX, y = cannon->mScreenY;
    StillBug* bugs[3];
    for (StillBug*& bug : bugs)
        bug = MakeBugAt(x + 200, y);
    Player::HandleClick(1);
    ASSERT_EQ(cannon->mBonusState, BONUS_DEPLOYED);
    int before = LiveBugs(), frames = 0;
    while (LiveBugs() > 0 && frames < 200)
    {
        Tick(1), ++frames;
        int now = LiveBugs();
        EXPECT_GE(now, before - 1) << "frame " << frames;
        before = now;
    }
    EXPECT_EQ(LiveBugs(), 0);
}

TEST_F(BonusFiredTest, StoppedCannonBallFliesOnAndResets399FramesLater)
{
    Bonus* cannon = Deliver(BONUS_CANNON);
    Player::HandleClick(1);
    Tick(30);
    cannon->Stop();
    StillBug* bug = MakeBugAt(cannon->mScreenX, cannon->mScreenY);
    Tick(1);
    EXPECT_TRUE(bug->mAlive) << "no kills once stopped";
    EXPECT_EQ(cannon->mBonusState, BONUS_FINISHING);
    Tick(400);
    EXPECT_FALSE(cannon->IsActive());
}

TEST_F(BonusFiredTest, TurretFiresOnlyAtBugsStrictlyBetween64And216)
{
    struct Case
    {
        float distance;
        bool fires;
    };
    const Case cases[] = {{64, false}, {216, false}, {100, true}, {215, true}};
    for (const Case& c : cases)
    {
        BugObj::ClearRegistry();
        BonusPloon* turret = static_cast<BonusPloon*>(Deliver(BONUS_PLOON));
        Player::HandleClick(1);
        Tick(50); // lands
        ASSERT_EQ(turret->mMode, PLOON_RELOADING);
        MakeBugAt(turret->mScreenX + c.distance, turret->mScreenY);
        turret->mReload = 1;
        Tick(2);
        EXPECT_EQ(turret->mMode == PLOON_BALL_OUT, c.fires) << c.distance;
        EndBonusesForLevel();
        Tick(25);
        EXPECT_FALSE(turret->IsActive());
    }
}

TEST_F(BonusFiredTest, TurretLeavesWhenItsSquareIsFilled)
{
    BonusPloon* turret = static_cast<BonusPloon*>(Deliver(BONUS_PLOON));
    Player::HandleClick(1);
    Tick(50);
    turret->mReload = 1;
    Tick(2);
    ASSERT_EQ(turret->mMode, PLOON_TRACKING);
    CellAt(turret->mSpare1, turret->mSpare2).fill->mQueued = true;
    Tick(22);
    EXPECT_FALSE(turret->IsActive());
}

TEST_F(BonusFiredTest, SpeedShotSetsTheFactorForTheNextRopeOnly)
{
    Bonus* speed = Deliver(BONUS_SHOT_SPEED);
    EXPECT_FLOAT_EQ(mMonkey->mShotSpeedFactor, 0.5f);
    EXPECT_EQ(gCurrentBonus, nullptr);
    EXPECT_FALSE(speed->IsActive());
    AimAt(15, 10);
    Player::HandleClick(1);
    EXPECT_FLOAT_EQ(mMonkey->mShotSpeedFactor, 1) << "the second shot is at normal speed";
}

TEST_F(BonusFiredTest, ArrowKindsEndWithTheirBonus)
{
    Bonus* flaming = Deliver(BONUS_SPEAR_CRAFT);
    EXPECT_EQ(mMonkey->mArrowKind, ARROW_FLAMING);
    EndShotBonus();
    EXPECT_EQ(mMonkey->mArrowKind, ARROW_PLAIN);
    EXPECT_FALSE(flaming->IsActive());

    Deliver(BONUS_MAGIC_ARROWS);
    EXPECT_EQ(mMonkey->mArrowKind, ARROW_MAGIC);
    EndShotBonus();
    EXPECT_EQ(mMonkey->mArrowKind, ARROW_MAGIC) << "not one-shot";
    EndCurrentBonus();
    EXPECT_EQ(mMonkey->mArrowKind, ARROW_PLAIN);
    EXPECT_EQ(gCurrentBonus, nullptr);
}

} // namespace
