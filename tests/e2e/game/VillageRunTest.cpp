// The game application on the sample content continuing a profile left in
// the village: the doors open on the village, the flight-school lives fly
// in, a building is bought, the casino is opened and spun with the outcome
// pinned by the seed, the map follows the section change and the next
// level starts. QUOBBLE_LEVEL_FRAMES=dir also writes frames there as PNG.
#include "LevelAppFixture.h"

#include "game/frontend/Map.h"
#include "game/frontend/MetaBuilding.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/Slots.h"
#include "game/shell/GameRandom.h"
#include "game/shell/StateLog.h"

namespace
{
class VillageRun : public LevelAppFixture
{
protected:
    // Into the village from the menu, its doors open and its shop shown.
    MetaGame* EnterVillage()
    {
        EXPECT_LT(RunUntil([&] { return mWidget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE; }),
                  kFrameLimit);
        EXPECT_GE(CreateProfile(-1, "Kiki"), 0);
        Player* p = gCurrentPlayer;
        p->mLevel = 12;
        p->mLives = 5;
        p->mRavuvos = 700;
        p->mSection = 1;
        p->mPrevSection = 0;
        p->mUpgrades[BUILDING_FLIGHTSCHOOL].level = 2;
        p->mInMetaGame = 1;
        p->mOffers[0] = 1;
        p->mOffers[1] = 10;
        p->mOffers[2] = 3;
        MetaGame::SkipNextLivesGift();
        gMetaLivesAllowed = true; // this visit is the first after the level
        mWidget->mMainMenu->mResult = MAIN_MENU_PLAY;
        EXPECT_LT(RunUntil([&] { return mWidget->mState == STATE_META && Transition::GetState() == TRANSITION_IDLE; }),
                  kFrameLimit);
        return mWidget->mMetaGame;
    }

    // The casino's free spin from a fixed generator state: the reel
    // targets, the generators after it and the bananas.
    std::vector<unsigned> SpinOnce(MetaGame* village, uint32_t seed)
    {
        RunUntil([&] { return village->mSlots != nullptr; }, 10);
        Slots* machine = village->mSlots;
        if (machine == nullptr)
            return {};
        SeedGameRandom(seed);
        machine->Spin();
        RunUntil([&] { return machine->mState == SLOTS_IDLE; }, 2000);
        return {(unsigned)machine->mReelSymbol[0], (unsigned)machine->mReelSymbol[1],
                (unsigned)machine->mReelSymbol[2], gGameRandomState, gRuntimeRandState,
                (unsigned)gCurrentPlayer->mRavuvos};
    }
};
} // namespace

TEST_F(VillageRun, VisitFromLivesToTheNextLevel)
{
    MetaGame* village = EnterVillage();
    ASSERT_NE(village, nullptr);
    Player* p = gCurrentPlayer;
    // The resumed visit keeps its offers; the flight school gives two lives.
    EXPECT_EQ(village->mOffers[0].mRecord, 1);
    EXPECT_EQ(village->mOffers[1].mRecord, 10);
    ASSERT_LT(RunUntil([&] { return village->mState == META_SHOP; }), kFrameLimit);
    EXPECT_EQ(p->mLives, 7);
    RunUntil([&] { return village->mLivesShown == 7; }, 400);
    EXPECT_EQ(village->mLivesShown, 7);
    for (int i = 0; i < 60; ++i)
        Frame();
    Capture("village");

    // Buying the casino: its sign arrives and its first spin is free.
    village->OnClick(village->mOffers[0].mPanel);
    EXPECT_EQ(p->mRavuvos, 480);
    EXPECT_EQ(village->mOffers[0].mState, OFFER_SOLD);
    EXPECT_TRUE(village->mBuildings[BUILDING_LEISURE]->IsActive());
    ASSERT_LT(RunUntil([&] { return village->mCasinoReady; }, 400), 400);
    village->OnClick(village->mCasinoSign);
    // The shop slides away with its offers and done button, out of the
    // machine's way (its done button would take the machine's exit clicks).
    float shopX = village->mOffers[0].mPanel->mWorldParams[PARAM_X];
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(village->mOffers[0].mPanel->mWorldParams[PARAM_X] - shopX, 500 * gPositionScaleX, 1);
    EXPECT_GT(village->mDoneButton->mWorldParams[PARAM_X], shopX + 400 * gPositionScaleX);
    std::vector<unsigned> spin = SpinOnce(village, 4242);
    ASSERT_EQ(spin.size(), 6u);
    // A free first spin of the opening is a forced power-up triple.
    EXPECT_EQ(spin[0], spin[1]);
    EXPECT_EQ(spin[1], spin[2]);
    EXPECT_EQ(spin[5], 480u);
    // A power-up shows its icon and message; the banana sign stays away.
    EXPECT_TRUE(village->mSlots->mPrizeIcon->IsActive());
    EXPECT_FALSE(village->mSlots->mWinSign->IsActive());
    for (int i = 0; i < 100; ++i)
        Frame();
    Capture("slots");

    // Leaving the casino brings the shop back; done shows the map first.
    Slots* machine = village->mSlots;
    machine->OnClick(machine->mExitButton);
    ASSERT_LT(RunUntil([&] { return village->mState == META_SHOP; }, 100), 100);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(village->mOffers[0].mPanel->mWorldParams[PARAM_X], shopX, 1);
    village->OnClick(village->mDoneButton);
    EXPECT_EQ(village->mState, META_MAP);
    ASSERT_NE(village->mMap, nullptr);
    for (int i = 0; i < 120; ++i)
        Frame();
    Capture("map");
    village->mMap->OnClick(village->mMap);
    ASSERT_LT(RunUntil([&] { return mWidget->mState == STATE_LEVEL && Transition::GetState() == TRANSITION_IDLE; }),
              kFrameLimit);
    EXPECT_EQ(mWidget->mMetaGame, nullptr);
    EXPECT_NE(gCurrentLevel, nullptr);
    EXPECT_EQ(p->mInMetaGame, 0);
}
