#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VillageFixture.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/Slots.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/SoundQueue.h"
#include "game/shell/TextFade.h"

namespace
{
class SlotsTest : public VillageFixture
{
protected:
    void SetUp() override
    {
        VillageFixture::SetUp();
        mPlayer->mLevel = 20;
        mVillage.reset(new MetaGame());
    }

    void TearDown() override
    {
        mVillage.reset();
        VillageFixture::TearDown();
    }

    // A machine under the village, opened as the casino opens it.
    Slots* OpenMachine()
    {
        Slots* machine = new Slots(mVillage.get());
        machine->SetParent(mVillage.get(), nullptr);
        machine->Open();
        return machine;
    }

    bool Triple(const Slots* m, int symbol) const
    {
        return m->mReelSymbol[0] == symbol && m->mReelSymbol[1] == symbol && m->mReelSymbol[2] == symbol;
    }

    void SpinToTheEnd(Slots* m)
    {
        for (int i = 0; i < 2000 && m->mState == SLOTS_SPINNING; ++i)
            Tick();
    }

    bool Looping(int id) const { return mApp->mSoundQueue->mSlots[id]->mLoopInstance != nullptr; }

    std::unique_ptr<MetaGame> mVillage;
};
} // namespace

TEST_F(SlotsTest, ReelTablesHoldTheWeightedSymbols)
{
    Slots* m = OpenMachine();
    for (int reel = 0; reel < kSlotReels; ++reel)
    {
        int counts[kSlotSymbols] = {};
        for (int stop = 0; stop < kSlotStops; ++stop)
            ++counts[gSlotReels[stop][reel]];
        for (int s = 0; s < kSlotSymbols; ++s)
            EXPECT_EQ(counts[s], gSlotSymbolCounts[s][reel]) << "reel " << reel << " symbol " << s;
    }
    EXPECT_EQ(m->mSymbols[1][1]->mParams[PARAM_FRAME], 3); // symbol 3 on the pay line at opening
}

TEST_F(SlotsTest, DrawsGiveEachPowerUpOnceThenFreeReels)
{
    struct Case
    {
        unsigned mDraw;
        int mSymbol;
    };
    const Case forced[] = {{0, 1}, {8, 1}, {9, 2}, {16, 2}, {17, 3}, {23, 3}, {24, 4}, {29, 4}, {30, 6}, {35, 6}};
    Slots* m = OpenMachine();
    for (size_t i = 0; i < sizeof(forced) / sizeof(forced[0]); i += 2)
    {
        m->ChooseTargets(forced[i].mDraw);
        EXPECT_TRUE(Triple(m, forced[i].mSymbol)) << forced[i].mDraw;
        EXPECT_EQ(m->mReelTarget[0], forced[i].mSymbol * 192 + 96);
        EXPECT_EQ(m->mReelTurns[2], 7);
        // The second draw of the same power-up runs free reels, which never
        // line up three power-up symbols.
        m->ChooseTargets(forced[i + 1].mDraw);
        EXPECT_FALSE(Triple(m, forced[i + 1].mSymbol)) << forced[i + 1].mDraw;
    }
}

TEST_F(SlotsTest, JackpotDrawPaysByTheSpinCount)
{
    Slots* m = OpenMachine();
    for (auto [spins, symbol] : {std::pair<int, int>{1, 0}, {14, 0}, {15, 5}, {40, 5}})
    {
        m->mSpinCount = spins;
        m->ChooseTargets(40);
        EXPECT_TRUE(Triple(m, symbol)) << spins;
        EXPECT_EQ(m->mSpinCount, 0);
        int bananas = 0, won = -2;
        EXPECT_EQ(m->EvaluateReels(&bananas, &won), symbol == 0 ? 2 : 3);
        EXPECT_EQ(bananas, symbol == 0 ? 100 : 999);
        EXPECT_EQ(won, symbol);
    }
}

TEST_F(SlotsTest, PaidSpinCostsAHundredAndPaysInto)
{
    mPlayer->mRavuvos = 150;
    Slots* m = OpenMachine();
    SeedGameRandom(12345);
    m->Spin();
    EXPECT_EQ(mPlayer->mRavuvos, 50);
    EXPECT_EQ(m->mState, SLOTS_SPINNING);
    EXPECT_EQ(m->mSpinCount, 1);
    Tick();
    EXPECT_TRUE(Looping(79));
    SpinToTheEnd(m);
    EXPECT_FALSE(Looping(79));
    EXPECT_NE(m->mState, SLOTS_SPINNING);
    for (int i = 0; i < 300 && m->mState == SLOTS_PAYING; ++i)
        Tick();
    EXPECT_EQ(m->mState, SLOTS_IDLE);

    // Short of bananas: the message and nothing else.
    m->mState = SLOTS_IDLE;
    mPlayer->mRavuvos = 99;
    uint32_t draws = gGameRandomState;
    m->Spin();
    EXPECT_EQ(mPlayer->mRavuvos, 99);
    EXPECT_EQ(m->mState, SLOTS_IDLE);
    EXPECT_EQ(gGameRandomState, draws);
    EXPECT_STREQ(m->mMessage->mText, "NOT ENOUGH RAVUVOS!");
}

TEST_F(SlotsTest, FreeSpinDrawsAPowerUpAndCostsNothing)
{
    mPlayer->mRavuvos = 0;
    Player::GrantFreeSpin();
    Slots* m = OpenMachine();
    EXPECT_TRUE(m->mFreeSpin);
    EXPECT_EQ(mPlayer->mFreeSpin, 0);
    m->Spin();
    EXPECT_FALSE(m->mFreeSpin);
    EXPECT_EQ(mPlayer->mRavuvos, 0);
    SpinToTheEnd(m);
    int bananas = 0, symbol = -1;
    EXPECT_EQ(m->EvaluateReels(&bananas, &symbol), 1);
    EXPECT_EQ(bananas, 0);
    const int types[kSlotSymbols] = {-1, 2, 3, 4, 14, -1, 18};
    ASSERT_GE(symbol, 1);
    EXPECT_EQ(mPlayer->mBonusDisabled[types[symbol]], 0);
    EXPECT_EQ(gNewBonusType, types[symbol]);
}

TEST_F(SlotsTest, ClosingLosesAnUnusedFreeSpinAndStopsTheLoops)
{
    Player::GrantFreeSpin();
    Slots* m = OpenMachine();
    EXPECT_EQ(mPlayer->mFreeSpin, 0);
    m->OnClick(m->mExitButton);
    EXPECT_EQ(mPlayer->mFreeSpin, 0) << "closed without a spin: the free spin is gone";
    EXPECT_EQ(m->mState, SLOTS_CLOSING);
    for (int i = 0; i < 10; ++i)
        Tick();
    EXPECT_TRUE(m->IsFinished());

    // Leaving during the 999 count stops the count and its loop.
    mPlayer->mRavuvos = 500;
    Slots* second = OpenMachine();
    EXPECT_FALSE(second->mFreeSpin);
    second->Spin();
    second->mReelSymbol[0] = second->mReelSymbol[1] = second->mReelSymbol[2] = 5;
    for (int i = 0; i < kSlotReels; ++i)
        second->mReelTarget[i] = 5 * 192 + 96;
    SpinToTheEnd(second);
    ASSERT_EQ(second->mState, SLOTS_PAYING);
    Tick();
    EXPECT_TRUE(Looping(82));
    int paid = mPlayer->mRavuvos;
    second->OnClick(second->mExitButton);
    Tick();
    EXPECT_FALSE(Looping(82));
    EXPECT_EQ(mPlayer->mRavuvos, paid);
    EXPECT_EQ(mPlayer->mFreeSpin, 0);

    // The destructor stops a loop still running.
    Slots* third = OpenMachine();
    mApp->mSoundQueue->Request(79, 0, true);
    Tick();
    ASSERT_TRUE(Looping(79));
    delete third;
    EXPECT_FALSE(Looping(79));
}

TEST_F(SlotsTest, OpeningSeedsTheGeneratorsFromTheExchangedSeed)
{
    // Outside a demo the seed passes through unchanged.
    EXPECT_EQ(Slots::ExchangeSeed(55025u), 55025u);
    SeedGameRandom(777);
    uint32_t first = GameRandom() % 262145;
    SeedGameRandom(777);
    OpenMachine();
    EXPECT_EQ(gGameRandomState, first);
}
