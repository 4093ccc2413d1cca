// The power-up base and the bonus coin: aiming a held bonus, the caption,
// the end entry points, the coin's contents and offer, its delivery and the
// banana bursts.
#include <set>
#include <vector>

#include "PowerUpScene.h"
#include "game/level/FillObj.h"
#include "game/shell/TextFade.h"

using namespace PowerUpTests;

namespace
{
// A click-to-use bonus with the base behaviour and no look of its own.
class HeldBonus : public Bonus
{
public:
    void Use() override
    {
        SetCaption("CLICK TO TEST");
        Bonus::Use();
        HoldOnMonkey(64, 0, 1, 1, -1);
    }
};

class BonusBaseTest : public PowerUpScene
{
protected:
    HeldBonus* MakeHeld(int type)
    {
        HeldBonus* bonus = new HeldBonus();
        bonus->SetParent(mLevel, nullptr);
        bonus->Init(type);
        return bonus;
    }
};

TEST_F(BonusBaseTest, HeldBonusAimsRightAndTurnsByItsType)
{
    struct Case
    {
        int type;
        std::vector<int> turns;
    };
    const Case cases[] = {
        {BONUS_MISSILE, {3, 1, 3, 1}},
        {BONUS_BOMB, {2, 3, 0, 1, 2}},
        {BONUS_CANNON, {2, 3, 0, 1}},
    };
    for (const Case& c : cases)
    {
        HeldBonus* bonus = MakeHeld(c.type);
        bonus->Use();
        ASSERT_EQ(mMonkey->mHeldBonus, bonus) << c.type;
        EXPECT_EQ(bonus->mBonusState, BONUS_HELD);
        EXPECT_EQ(bonus->mAimDirection, 1) << "a newly held bonus aims right";
        for (int expected : c.turns)
        {
            EXPECT_TRUE(Bonus::TurnAim(bonus));
            EXPECT_EQ(bonus->mAimDirection, expected) << c.type;
        }
        EndBonusesForLevel();
    }
}

TEST_F(BonusBaseTest, TurnAimActsOnlyOnAHeldBonus)
{
    HeldBonus* bonus = MakeHeld(BONUS_BOMB);
    EXPECT_FALSE(Bonus::TurnAim(bonus)) << "idle";
    bonus->Use();
    bonus->mBonusState = BONUS_DEPLOYED;
    EXPECT_FALSE(Bonus::TurnAim(bonus));
    EXPECT_EQ(bonus->mAimDirection, 1);
}

TEST_F(BonusBaseTest, CaptionGoesToMessageSlotFour)
{
    HeldBonus* bonus = MakeHeld(BONUS_BOMB);
    bonus->Use();
    TextFade* slot = mLevel->mMessages[4];
    // The test scene has no fonts, so the slot's glyphs are not built.
    EXPECT_STREQ(bonus->mCaption, "CLICK TO TEST");
    EXPECT_FLOAT_EQ(slot->mBaseParams[PARAM_GREEN], 1);
    EXPECT_FLOAT_EQ(slot->mBaseParams[PARAM_RED], 0.1f);
    EXPECT_FLOAT_EQ(slot->mBaseParams[PARAM_X], 620);
    EXPECT_FLOAT_EQ(slot->mBaseParams[PARAM_Y], 496);
}

TEST_F(BonusBaseTest, EndBonusesForLevelReleasesAndResetsTheHeldBonus)
{
    ObjBase* home = new ObjBase();
    home->Activate(home, false);
    HeldBonus* bonus = MakeHeld(BONUS_BOMB);
    bonus->SetParent(home, nullptr);
    bonus->Use();
    ASSERT_EQ(bonus->mParent, mMonkey->mAimMarker);
    BugObj::SetKillZone(KILL_ZONE_STICK, 1, 2, 3, 4);

    EndBonusesForLevel();
    EXPECT_EQ(mMonkey->mHeldBonus, nullptr);
    EXPECT_EQ(mMonkey->mHolding, 0);
    EXPECT_EQ(bonus->mParent, home);
    EXPECT_EQ(gCurrentBonus, nullptr);
    EXPECT_FALSE(bonus->IsActive());
    EXPECT_EQ(bonus->mBonusState, BONUS_IDLE);
    EXPECT_EQ(bonus->mCaption[0], 0);
    EXPECT_EQ(gKillZone.mMode, KILL_ZONE_OFF);
}

TEST_F(BonusBaseTest, CurrentBonusThatIsInactiveStaysCurrent)
{
    HeldBonus* bonus = MakeHeld(BONUS_BOMB);
    gCurrentBonus = bonus; // never activated
    EndCurrentBonus();
    EXPECT_EQ(gCurrentBonus, bonus);
}

TEST_F(BonusBaseTest, EndShotBonusStopsOnlyAOneShotBonusInUse)
{
    struct Case
    {
        int type;
        int state;
        bool stopped;
    };
    const Case cases[] = {
        {BONUS_SPEAR_CRAFT, BONUS_IN_USE, true},
        {BONUS_SHOT_SPEED, BONUS_IN_USE, true},
        {BONUS_PARROT, BONUS_DEPLOYED, false}, // a flying parrot is not ended by a shot
        {BONUS_MAGIC_ARROWS, BONUS_IN_USE, false},
    };
    for (const Case& c : cases)
    {
        Bonus* bonus = new Bonus();
        bonus->SetParent(mLevel, nullptr);
        bonus->Init(c.type);
        bonus->Use();
        bonus->mBonusState = c.state;
        EndShotBonus();
        EXPECT_EQ(gCurrentBonus == nullptr, c.stopped) << c.type;
        EXPECT_EQ(!bonus->IsActive(), c.stopped) << c.type;
        gCurrentBonus = nullptr;
    }
}

TEST_F(BonusBaseTest, BonusUpdateSkipsChildrenOutsidePlay)
{
    Bonus* bonus = new Bonus();
    bonus->SetParent(mLevel, nullptr);
    bonus->Init(BONUS_RAIN);
    bonus->Activate(bonus, false);
    EXPECT_TRUE(bonus->Update());
    mLevel->mState = LEVEL_COMPLETED;
    EXPECT_FALSE(bonus->Update());
}

class BonusCoinTest : public BonusBaseTest
{
};

TEST_F(BonusCoinTest, HoldsOneBonusOfEveryEnabledType)
{
    EnableAll();
    BonusCoin* coin = MakeCoin();
    ASSERT_EQ(coin->mBonusCount, 18);
    std::set<int> types(coin->mTypes, coin->mTypes + coin->mBonusCount);
    EXPECT_EQ(types.size(), 18u);
    EXPECT_EQ(types.count(BONUS_UNUSED), 0u);
    for (int i = 0; i < coin->mBonusCount; ++i)
    {
        EXPECT_EQ(coin->mBonuses[i]->mType, coin->mTypes[i]);
        EXPECT_EQ(coin->mBonuses[i]->mParent, coin);
        EXPECT_STREQ(coin->mBonuses[i]->mName, "BonusObj");
    }
    EXPECT_FALSE(coin->IsActive());
}

TEST_F(BonusCoinTest, CoinWithNoEnabledBonusNeverAppears)
{
    EnableOnly({});
    BonusCoin* coin = MakeCoin();
    EXPECT_EQ(coin->mBonusCount, 0);
    coin->Appear(10, 10);
    EXPECT_FALSE(coin->IsActive());
    EXPECT_EQ(gBonusCoin, nullptr);
    BonusCoin::Hide(); // nothing to hide
}

TEST_F(BonusCoinTest, NewlyEnabledTypeIsOfferedFirstOnce)
{
    EnableAll();
    BonusCoin* coin = MakeCoin();
    gNewBonusType = BONUS_DISCO;
    coin->Appear(10, 10);
    EXPECT_EQ(coin->OfferedType(), BONUS_DISCO);
    EXPECT_EQ(gNewBonusType, -1);
    EXPECT_FLOAT_EQ(coin->mIcon->mParams[PARAM_FRAME], (float)BONUS_DISCO);
    EXPECT_TRUE(coin->IsActive());

    EnableOnly({BONUS_BOMB, BONUS_MINE});
    BonusCoin* other = MakeCoin();
    gNewBonusType = BONUS_DISCO; // disabled for this coin
    other->Appear(12, 12);
    EXPECT_NE(other->OfferedType(), BONUS_DISCO);
    EXPECT_EQ(gNewBonusType, BONUS_DISCO);
}

TEST_F(BonusCoinTest, RingOffersTheNextTypeEvery864Frames)
{
    EnableOnly({BONUS_BOMB, BONUS_MINE, BONUS_RAIN});
    BonusCoin* coin = MakeCoin();
    coin->Appear(10, 10);
    int first = coin->mOfferedIndex;
    Tick(863);
    EXPECT_EQ(coin->mOfferedIndex, first);
    Tick(1);
    EXPECT_EQ(coin->mOfferedIndex, (first + 1) % 3);

    EnableOnly({BONUS_BOMB});
    BonusCoin* single = MakeCoin();
    single->Appear(20, 20);
    Tick(900);
    EXPECT_EQ(single->OfferedType(), BONUS_BOMB);
    EXPECT_FALSE(single->mSparkles[0]->IsActive()) << "a single bonus keeps its ring dark";
}

TEST_F(BonusCoinTest, EveryEnabledTypeIsOfferedTheLastOneToo)
{
    EnableOnly({BONUS_BOMB, BONUS_MINE, BONUS_RAIN});
    BonusCoin* coin = MakeCoin();
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i)
    {
        coin->Appear(10, 10);
        drawn.insert(coin->mOfferedIndex);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2})) << "the first offer is drawn from all three";
    // The ring from the second type: the last, then round to the first.
    coin->mOfferedIndex = 1;
    Tick(864);
    EXPECT_EQ(coin->mOfferedIndex, 2);
    EXPECT_EQ(coin->OfferedType(), coin->mTypes[2]);
    Tick(864);
    EXPECT_EQ(coin->mOfferedIndex, 0);
}

TEST_F(BonusCoinTest, CellFilledAtTheTargetPaysBananasNotTheBonus)
{
    EnableOnly({BONUS_RAIN});
    MakeBug(30, 20);
    BonusCoin* coin = MakeCoin();
    coin->Appear(10, 10);
    mMonkey->mFillPercent = Player::FillTarget();
    coin->Collect();
    EXPECT_TRUE(mLevel->mRavuvoBurst->mBananas[0]->IsActive());
    EXPECT_EQ(mMonkey->mShotLock, 60);
    Tick(200);
    EXPECT_EQ(gCurrentBonus, nullptr);
    EXPECT_FALSE(coin->mBonuses[0]->IsActive());
    EXPECT_FALSE(coin->IsActive()) << "the icon's leave deactivates the coin";
}

TEST_F(BonusCoinTest, CollectedCoinFliesToItsPointAndDeliversTheBonus)
{
    EnableOnly({BONUS_RAIN});
    MakeBug(30, 20);
    BonusCoin* coin = MakeCoin();
    coin->Appear(10, 10);
    coin->Collect();
    EXPECT_EQ(coin->mTargetY, -600);
    int frames = 0;
    while (gCurrentBonus == nullptr && frames < 100)
        Tick(1), ++frames;
    ASSERT_EQ(gCurrentBonus, coin->mBonuses[0]);
    EXPECT_LE(frames, 52);
    EXPECT_EQ(gCurrentBonus->mBonusState, BONUS_IN_USE);
    Tick(402);
    EXPECT_FALSE(coin->IsActive()) << "the coin fades after delivery";
}

TEST_F(BonusCoinTest, LastBugGoneDuringTheFlightPaysBananas)
{
    EnableOnly({BONUS_RAIN});
    StillBug* bug = MakeBug(30, 20);
    BonusCoin* coin = MakeCoin();
    coin->Appear(10, 10);
    coin->Collect();
    Tick(5);
    bug->Kill(true, false, false);
    Tick(100);
    EXPECT_EQ(gCurrentBonus, nullptr);
    EXPECT_TRUE(mLevel->mRavuvoBurst->mBananas[0]->IsActive());
}

TEST_F(BonusCoinTest, NinthBurstReusesTheFirstBanana)
{
    MakeCoin();
    RavuvoBonus* burst = mLevel->mRavuvoBurst;
    for (int i = 0; i < 8; ++i)
        burst->Burst(10.0f * i, 0);
    Tick(20);
    EXPECT_EQ(burst->mNextBanana, 0);
    burst->Burst(-300, 100);
    EXPECT_EQ(burst->mNextBanana, 1);
    EXPECT_EQ(burst->mBananas[0]->mCurrentKeyFrame, burst->mStartKeys[0]) << "restarted from the new point";
    burst->UpdateWorld();
    EXPECT_FLOAT_EQ(burst->mStartKeys[0]->mValues[PARAM_X], -300 - burst->mScreenX);
}

TEST_F(BonusCoinTest, BananaReachingTheCounterPaysTheBunch)
{
    MakeCoin();
    int before = mMonkey->mRavuvos;
    mLevel->mRavuvoBurst->Burst(0, 0);
    Tick(200);
    EXPECT_EQ(mMonkey->mRavuvos, before + Player::RavuvosPerBunch());
}

} // namespace

namespace
{
TEST_F(BonusBaseTest, DeletedBonusAndCoinLeaveNoPointerBehind)
{
    HeldBonus* bonus = MakeHeld(BONUS_BOMB);
    bonus->Use();
    delete bonus;
    EXPECT_EQ(gCurrentBonus, nullptr);
    EXPECT_EQ(mMonkey->mHeldBonus, nullptr);

    EnableOnly({BONUS_RAIN});
    BonusCoin* coin = MakeCoin();
    coin->Appear(10, 10);
    FillObj* fill = CellAt(10, 10).fill;
    fill->SetCoin(coin);
    delete coin;
    EXPECT_EQ(fill->mCoin, nullptr);
    EXPECT_EQ(gBonusCoin, nullptr);
    mLevel->mBonusCoin = nullptr;
}

// The program closed mid-level: the held power-up goes with its coin, not
// left on the monkey to return later to a coin that is gone.
TEST_F(BonusBaseTest, DeletedCoinTakesTheBonusTheMonkeyHolds)
{
    EnableOnly({BONUS_BOMB});
    BonusCoin* coin = MakeCoin();
    Bonus* bomb = coin->mBonuses[0];
    AimAt(8, 16);
    bomb->Use();
    ASSERT_EQ(mMonkey->mHeldBonus, bomb);
    int objects = gLiveObjectCount;
    delete coin;
    mLevel->mBonusCoin = nullptr;
    EXPECT_EQ(mMonkey->mHeldBonus, nullptr);
    EXPECT_EQ(mMonkey->mHolding, 0);
    EXPECT_EQ(Player::ReleaseBonus(), nullptr);
    EXPECT_LT(gLiveObjectCount, objects - 1 - 32) << "the bomb and its drops are deleted too";
}
} // namespace
