// Frames of the village with its shop panel and of the slot machine, written
// as village-shop.png and village-slots.png beside the test program.
#include <gtest/gtest.h>

#include <memory>

#include "VillageFixture.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/Slots.h"
#include "game/shell/MenuObj.h"

namespace
{
class VillageFrameTest : public VillageFixture
{
};
} // namespace

TEST_F(VillageFrameTest, VillageWithItsShopAndCasino)
{
    mPlayer->mLevel = 20;
    mPlayer->mRavuvos = 2600;
    SetLevels({{BUILDING_LEISURE, 1}, {BUILDING_HOUSE, 2}, {BUILDING_MILITARY, 1}, {BUILDING_FLIGHTSCHOOL, 3},
               {BUILDING_GREENHOUSE, 3}, {BUILDING_WEATHER, 2}, {BUILDING_IDOL, 1}});
    std::unique_ptr<MetaGame> village(new MetaGame());
    for (int i = 0; i < 600 && village->mState != META_SHOP; ++i)
        Tick();
    ASSERT_EQ(village->mState, META_SHOP);
    for (int i = 0; i < 200; ++i)
        Tick();
    EXPECT_TRUE(SaveFrame("village-shop"));
    EXPECT_TRUE(village->mShopPanel->IsActive());
    EXPECT_TRUE(village->mCasinoSign->IsActive());

    village->mCasinoReady = true;
    village->OnClick(village->mCasinoSign);
    for (int i = 0; i < 80; ++i)
        Tick();
    ASSERT_NE(village->mSlots, nullptr);
    EXPECT_TRUE(SaveFrame("village-slots"));
    village.reset();
}
