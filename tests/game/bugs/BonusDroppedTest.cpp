// The dropped and thrown power-ups on the monkey's level: the bomb's timed
// blast, the mine's trigger kills and blast, the swatter's swings, and the
// fly paper's kill zone and its end.
#include "PowerUpScene.h"
#include "game/bugs/BonusBomb.h"

using namespace PowerUpTests;

namespace
{
class BonusDroppedTest : public PowerUpScene
{
protected:
    Bonus* Deliver(int type)
    {
        Bonus* bonus = MakeBonus(type);
        bonus->SetParent(mLevel, nullptr);
        bonus->Init(type);
        bonus->Use();
        Tick(10);
        return bonus;
    }

    // Left (1) or right (-1) click of the monkey.
    void Click(int count) { Player::HandleClick(count); }

    // Ticks until bug dies, at most limit; the number of ticks taken.
    int TicksUntilDead(BugObj* bug, int limit)
    {
        for (int n = 1; n <= limit; ++n)
        {
            Tick(1);
            if (!bug->mAlive)
                return n;
        }
        return -1;
    }
};

TEST_F(BonusDroppedTest, BombExplodes85FramesAfterTheClickBugsOrNot)
{
    Bonus* bomb = Deliver(BONUS_BOMB);
    ASSERT_EQ(mMonkey->mHeldBonus, bomb);
    float x = bomb->mScreenX, y = bomb->mScreenY;
    StillBug* near = MakeBugAt(x + 20 + 130, y);
    StillBug* far = MakeBugAt(x + 20 + 170, y);
    Click(1);
    EXPECT_EQ(mMonkey->mHeldBonus, nullptr);
    EXPECT_EQ(bomb->mParent, mLevel->mPlayLayer);
    EXPECT_EQ(TicksUntilDead(near, 200), 86) << "the first key frame takes one update more";
    EXPECT_TRUE(far->mAlive);
    EXPECT_NEAR(bomb->mScreenX - x, 20, 2) << "it glides about 20 units";
    EXPECT_TRUE(static_cast<BonusBomb*>(bomb)->mDebris[0]->IsActive());
    Tick(152);
    EXPECT_FALSE(bomb->IsActive());
    EXPECT_EQ(bomb->mBonusState, BONUS_IDLE);

    Bonus* second = Deliver(BONUS_BOMB); // no bug near: it still blasts and resets
    Click(1);
    Tick(240);
    EXPECT_FALSE(second->IsActive());
}

TEST_F(BonusDroppedTest, MineKillsTwoBugsInSuccessiveFramesAndBlasts17FramesLater)
{
    Bonus* mine = Deliver(BONUS_MINE);
    Click(1);
    Tick(42); // glides and arms
    float x = mine->mScreenX, y = mine->mScreenY;
    StillBug* a = MakeBugAt(x + 30, y);
    StillBug* b = MakeBugAt(x - 30, y);
    StillBug* c = MakeBugAt(x + 200, y);
    Tick(1);
    EXPECT_NE(a->mAlive, b->mAlive) << "one trigger kill a frame";
    Tick(1);
    EXPECT_FALSE(a->mAlive);
    EXPECT_FALSE(b->mAlive);
    // 12 + 5 frames of fuse; its first key frame takes one update more.
    EXPECT_EQ(TicksUntilDead(c, 40), 18) << "the blast within 256";
    Tick(345);
    EXPECT_FALSE(mine->IsActive());
}

TEST_F(BonusDroppedTest, SwatterEndsAfterItsFirstHit)
{
    Bonus* swat = Deliver(BONUS_SWAT);
    float x = swat->mScreenX + 110, y = swat->mScreenY;
    StillBug* bug = MakeBugAt(x, y);
    Click(1);
    EXPECT_EQ(mMonkey->mHeldUses, 2);
    EXPECT_EQ(TicksUntilDead(bug, 60), 42);
    Tick(12);
    EXPECT_FALSE(swat->IsActive()) << "gone though two uses remain";
    EXPECT_EQ(mMonkey->mHeldBonus, nullptr);
}

TEST_F(BonusDroppedTest, SwatterMissingThreeTimesEndsAfterTheThirdSwing)
{
    Bonus* swat = Deliver(BONUS_SWAT);
    for (int swing = 0; swing < 3; ++swing)
    {
        EXPECT_TRUE(swat->IsActive()) << swing;
        Click(1);
        Tick(60);
    }
    EXPECT_FALSE(swat->IsActive());
}

TEST_F(BonusDroppedTest, FlyPaperSticksBugsUntilTheLastBugIsGone)
{
    Bonus* paper = Deliver(BONUS_FLY_PAPER);
    Click(1);
    Click(-1); // the player no longer holds it
    EXPECT_EQ(paper->mAimDirection, 1);
    Tick(55);
    EXPECT_EQ(gKillZone.mMode, KILL_ZONE_STICK);
    EXPECT_NEAR(gKillZone.mLeft, paper->mScreenX - 40, 0.01);
    EXPECT_NEAR(gKillZone.mBottom, paper->mScreenY + 43, 0.01);
    OnLastBugGone();
    EXPECT_EQ(gKillZone.mMode, KILL_ZONE_OFF);
    EXPECT_EQ(gCurrentBonus, nullptr);
    Tick(14);
    EXPECT_FALSE(paper->IsActive());
}

TEST_F(BonusDroppedTest, HeldBonusEndedByTheLevelIsResetAtOnce)
{
    const int types[] = {BONUS_BOMB, BONUS_FLY_PAPER, BONUS_ZAPPER, BONUS_SWAT, BONUS_MINE};
    for (int type : types)
    {
        Bonus* bonus = Deliver(type);
        ASSERT_EQ(mMonkey->mHeldBonus, bonus) << type;
        EndBonusesForLevel();
        EXPECT_FALSE(bonus->IsActive()) << type;
        EXPECT_EQ(mMonkey->mHeldBonus, nullptr) << type;
        EXPECT_EQ(gCurrentBonus, nullptr) << type;
    }
}

TEST_F(BonusDroppedTest, ZapperOnTheFieldLeavesWhenTheLevelEnds)
{
    Bonus* zapper = Deliver(BONUS_ZAPPER);
    Click(1);
    Tick(50);
    EXPECT_EQ(gKillZone.mMode, KILL_ZONE_KILL);
    EndBonusesForLevel();
    EXPECT_EQ(gKillZone.mMode, KILL_ZONE_OFF);
    EXPECT_TRUE(zapper->IsActive()) << "fading";
    Tick(22);
    EXPECT_FALSE(zapper->IsActive());
}

} // namespace
