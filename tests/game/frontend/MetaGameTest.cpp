#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VillageFixture.h"
#include "game/frontend/MetaBuilding.h"
#include "game/frontend/Map.h"
#include "game/frontend/MetaGame.h"
#include "game/shell/GameApp.h"
#include "game/shell/ObjString.h"

namespace
{
class MetaGameTest : public VillageFixture
{
protected:
    void TearDown() override
    {
        mVillage.reset();
        VillageFixture::TearDown();
    }

    MetaGame* Visit()
    {
        mVillage.reset();
        mVillage.reset(new MetaGame());
        return mVillage.get();
    }

    std::vector<int> Offered() const
    {
        std::vector<int> records;
        for (const OfferSlot& slot : mVillage->mOffers)
        {
            if (slot.mRecord >= 0)
                records.push_back(slot.mRecord);
        }
        return records;
    }

    // Steps until the village reaches state, at most limit frames; the
    // number of frames taken.
    int TicksUntil(int state, int limit = 2000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (mVillage->mState == state)
                return i;
            Tick();
        }
        ADD_FAILURE() << "state " << state << " not reached";
        return -1;
    }

    std::unique_ptr<MetaGame> mVillage;
};
} // namespace

TEST_F(MetaGameTest, FreshProfileIsOfferedTheFirstThreeThenTheNext)
{
    mPlayer->mRavuvos = 1000;
    Visit();
    EXPECT_EQ(Offered(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mPlayer->mInMetaGame, 1);
    EXPECT_EQ(mPlayer->mOffers[0], 0);
    EXPECT_EQ(mPlayer->mOffers[2], 2);
    EXPECT_EQ(mVillage->mOffers[0].mState, OFFER_OPEN);

    // Buying "Missile Launcher" (150) raises the military building.
    mVillage->OnClick(mVillage->mOffers[0].mPanel);
    EXPECT_EQ(mPlayer->mRavuvos, 850);
    EXPECT_EQ(Player::UpgradeLevel(BUILDING_MILITARY), 1);
    EXPECT_EQ(mVillage->mOffers[0].mState, OFFER_SOLD);
    EXPECT_TRUE(mVillage->mBuildings[BUILDING_MILITARY]->IsActive());
    // A second click on the stamped offer buys nothing.
    mVillage->OnClick(mVillage->mOffers[0].mPanel);
    EXPECT_EQ(mPlayer->mRavuvos, 850);

    // The game left in the village resumes with the same offers.
    Visit();
    EXPECT_EQ(Offered(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mVillage->mOffers[0].mState, OFFER_SOLD);

    // The next visit, after a level was played, draws again.
    ClearMetaGamePending();
    Visit();
    EXPECT_EQ(Offered(), (std::vector<int>{1, 2, 3}));
}

TEST_F(MetaGameTest, StoredOffersOutsideTheTableAreDropped)
{
    mPlayer->mInMetaGame = 1;
    mPlayer->mOffers[0] = 27;
    mPlayer->mOffers[1] = 4;
    mPlayer->mOffers[2] = -100000;
    Visit();
    EXPECT_EQ(Offered(), (std::vector<int>{4}));
    EXPECT_EQ(mPlayer->mOffers[0], -1);
    EXPECT_EQ(mPlayer->mOffers[1], 4);
    EXPECT_EQ(mPlayer->mOffers[2], -1);
    EXPECT_FALSE(mVillage->mNoOffers);
}

TEST_F(MetaGameTest, DearOfferStaysDimmedForTheVisit)
{
    mPlayer->mRavuvos = 100;
    Visit();
    EXPECT_EQ(mVillage->mOffers[0].mState, OFFER_TOO_DEAR);
    EXPECT_TRUE(mVillage->mNothingAffordable);
    mVillage->OnClick(mVillage->mOffers[0].mPanel);
    EXPECT_EQ(mPlayer->mRavuvos, 100);
    EXPECT_EQ(Player::UpgradeLevel(BUILDING_MILITARY), 0);

    // The casino pays out; the offers are refreshed when it closes, and the
    // dear one stays dimmed and refuses the click.
    mPlayer->mRavuvos = 1099;
    mVillage->RefreshOffers();
    EXPECT_EQ(mVillage->mOffers[0].mState, OFFER_TOO_DEAR);
    mVillage->OnClick(mVillage->mOffers[0].mPanel);
    EXPECT_EQ(mPlayer->mRavuvos, 1099);
    EXPECT_EQ(Player::UpgradeLevel(BUILDING_MILITARY), 0);
}

TEST_F(MetaGameTest, PriceTextsAndTheBananaCounterFitTheirNumbers)
{
    SetLevels({{BUILDING_HELPER, 0}});
    mPlayer->mUpgrades[BUILDING_MILITARY].level = 3;
    for (int kind : {BUILDING_LEISURE, BUILDING_FLIGHTSCHOOL, BUILDING_HOUSE, BUILDING_SHOTSPEED,
                     BUILDING_GREENHOUSE, BUILDING_WEATHER, BUILDING_IDOL})
        mPlayer->mUpgrades[kind].level = mPlayer->mUpgrades[kind].max;
    mPlayer->mRavuvos = 2147483647;
    Visit();
    // Parrot Helper 1,200 and Flaming Arrows 2,500 are the offers left.
    ASSERT_EQ(Offered(), (std::vector<int>{15, 19}));
    EXPECT_STREQ(mVillage->mOffers[0].mPriceText->mText, "1,200");
    EXPECT_STREQ(mVillage->mOffers[1].mPriceText->mText, "2,500");
    EXPECT_STREQ(mVillage->mRavuvoText->mText, "2,147,483,647");
    mPlayer->mRavuvos = -5;
    mVillage->ShowRavuvos(false);
    EXPECT_STREQ(mVillage->mRavuvoText->mText, "0");
}

TEST_F(MetaGameTest, FlightSchoolLivesLeaveAt25_65_105Frames)
{
    mPlayer->mLevel = 20;
    mPlayer->mLives = 4;
    mPlayer->mUpgrades[BUILDING_FLIGHTSCHOOL].level = 3;
    gMetaLivesAllowed = true;
    Visit();
    TicksUntil(META_LIVES);
    EXPECT_EQ(mPlayer->mLives, 7);
    std::vector<int> left;
    for (int frame = 1; frame <= 200 && mVillage->mState == META_LIVES; ++frame)
    {
        Tick();
        for (int token = 3; token >= 1; --token)
        {
            if (mVillage->mTokens[token]->IsActive() && left.size() < size_t(4 - token))
                left.push_back(frame);
        }
    }
    EXPECT_EQ(left, (std::vector<int>{25, 65, 105}));
    EXPECT_EQ(mVillage->mState, META_SHOP);
    EXPECT_FALSE(mVillage->mTokens[0]->IsActive());
    // Each arrival steps the counter up.
    Ticks(400);
    EXPECT_EQ(mVillage->mLivesShown, 7);
    EXPECT_STREQ(mVillage->mLivesText->mText, "7");
}

TEST_F(MetaGameTest, ResumedVisitGivesNoLivesUntilTheNextOne)
{
    mPlayer->mLevel = 20;
    mPlayer->mLives = 4;
    mPlayer->mUpgrades[BUILDING_FLIGHTSCHOOL].level = 2;
    MetaGame::SkipNextLivesGift();
    Visit();
    int frames = TicksUntil(META_LIVES);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(TicksUntil(META_SHOP), 15);
    EXPECT_EQ(mPlayer->mLives, 4);
    mVillage.reset();
    EXPECT_TRUE(gMetaLivesAllowed);
}

TEST_F(MetaGameTest, ProfilesAreWrittenAtTheStartAndTheEnd)
{
    mPlayer->mRavuvos = 321;
    Visit();
    // What the start wrote: the village mark and the offers.
    mPlayer->mRavuvos = 4000;
    ASSERT_GE(ReadProfiles(), 0);
    EXPECT_EQ(gCurrentPlayer->mRavuvos, 321);
    EXPECT_EQ(gCurrentPlayer->mInMetaGame, 1);
    EXPECT_EQ(gCurrentPlayer->mOffers[1], 1);
    gCurrentPlayer->mRavuvos = 555;
    mVillage.reset();
    gCurrentPlayer->mRavuvos = 0;
    ASSERT_GE(ReadProfiles(), 0);
    EXPECT_EQ(gCurrentPlayer->mRavuvos, 555);
}

TEST_F(MetaGameTest, DoneEndsTheVisitOrShowsTheMapAfterASectionChange)
{
    mPlayer->mSection = 2;
    mPlayer->mPrevSection = 2;
    Visit();
    EXPECT_FALSE(mVillage->PollFinished());
    EXPECT_TRUE(mVillage->OnClick(mVillage->mDoneButton) || mVillage->mFinished);
    EXPECT_TRUE(mVillage->PollFinished());
    EXPECT_EQ(mVillage->mState, META_CLOSING);
    EXPECT_FALSE(mVillage->PollFinished());

    mPlayer->mPrevSection = 1;
    Visit();
    mVillage->OnClick(mVillage->mDoneButton);
    EXPECT_EQ(mVillage->mState, META_MAP);
    ASSERT_NE(mVillage->mMap, nullptr);
    Ticks(60);
    EXPECT_EQ(mVillage->mState, META_MAP);
    // The first click folds the map away; the visit then ends.
    mVillage->mMap->OnClick(mVillage->mMap);
    TicksUntil(META_DONE);
    Tick();
    EXPECT_TRUE(mVillage->PollFinished());
}

TEST_F(MetaGameTest, CasinoSignTakesClicksOnlyOnceArrivedAndOpen)
{
    mPlayer->mLevel = 20;
    mPlayer->mRavuvos = 300;
    Visit();
    mVillage->mState = META_SHOP;
    mVillage->mCasinoReady = true;
    mVillage->OnClick(mVillage->mCasinoSign);
    EXPECT_EQ(mVillage->mState, META_SHOP); // casino not bought
    // Buying the casino opens it with a free spin.
    mVillage->OnClick(mVillage->mOffers[1].mPanel);
    EXPECT_TRUE(Player::CasinoOpen());
    EXPECT_EQ(mPlayer->mFreeSpin, 1);
    EXPECT_TRUE(mVillage->mCasinoSign->IsActive());
    mVillage->mCasinoReady = false;
    mVillage->OnClick(mVillage->mCasinoSign);
    EXPECT_EQ(mVillage->mState, META_SHOP);
    mVillage->mCasinoReady = true;
    mVillage->OnClick(mVillage->mCasinoSign);
    EXPECT_EQ(mVillage->mState, META_OPEN_CASINO);
    Tick();
    EXPECT_EQ(mVillage->mState, META_CASINO);
    ASSERT_NE(mVillage->mSlots, nullptr);
}
