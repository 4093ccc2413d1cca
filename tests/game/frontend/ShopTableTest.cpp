#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "VillageFixture.h"
#include "game/frontend/ShopTable.h"

namespace
{
std::vector<int> Chosen(const ShopTable& table)
{
    int out[kOfferSlotCount] = {-1, -1, -1};
    int n = table.ChooseNew(out);
    return std::vector<int>(out, out + n);
}

class ShopTableTest : public VillageFixture
{
};
} // namespace

// Each follow-up record waits for the record of the same building one level
// below; first levels wait for the end record only.
TEST(ShopTableRecords, PrerequisitesChainEachBuildingLevelByLevel)
{
    ShopTable table;
    for (int i = 0; i < kShopOfferCount; ++i)
    {
        const ShopOffer& r = table.Record(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r.mResultLevel, r.mLevel + 1);
        EXPECT_FALSE(r.mSold);
        if (r.mLevel == 0)
            EXPECT_EQ(r.mPrerequisite, kShopEndRecord);
        else
        {
            ASSERT_TRUE(ShopTable::IsRecordIndex(r.mPrerequisite));
            const ShopOffer& before = table.Record(r.mPrerequisite);
            EXPECT_EQ(before.mKind, r.mKind);
            EXPECT_EQ(before.mResultLevel, r.mLevel);
            EXPECT_LT(r.mPrerequisite, i);
        }
    }
    const ShopOffer& end = table.Record(kShopEndRecord);
    EXPECT_TRUE(end.mSold);
    EXPECT_EQ(end.mKind, -1);
    EXPECT_EQ(end.mPrerequisite, -1);
    EXPECT_EQ(end.mTitle, nullptr);
}

TEST(ShopTableRecords, TextsKeepTheirSpacing)
{
    struct Case
    {
        int mRecord;
        const char* mTitle;
        int mLine;
        const char* mText;
    };
    const Case cases[] = {
        {0, "Missile Launcher", 3, "at those bugs!"},
        {1, "Ravuvo Casino", 0, "Win powerful coins"},
        {7, "Coco Bomb", 1, "Bomb coin.  You"},
        {7, "Coco Bomb", 3, "for bug carnage! "},
        {13, "Monkey God", 3, "level !"},
        {14, "ShotSpeed 2x", 2, "each shot by 10%"},
        {15, "Parrot Helper", 2, "parrot!  Release"},
        {23, "Monkey God", 1, "God zap two pesky"},
        {26, "Monkey God", 3, "level !"},
        {17, "Earthquake", 3, "bugs off the bamboo!"},
    };
    ShopTable table;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mRecord);
        EXPECT_STREQ(table.Record(c.mRecord).mTitle, c.mTitle);
        EXPECT_STREQ(table.Record(c.mRecord).mLines[c.mLine], c.mText);
    }
    for (int i : {2, 4, 10, 14, 18, 20})
        EXPECT_EQ(table.Record(i).mLines[3], nullptr) << i;
}

TEST(ShopTableRecords, PricesShowThousandsWithAComma)
{
    const std::pair<int, const char*> cases[] = {
        {150, "150"}, {5, "05"}, {0, "00"}, {999, "999"}, {1000, "1,000"}, {1200, "1,200"}, {4005, "4,005"},
    };
    for (auto [price, text] : cases)
    {
        char out[8];
        ShopTable::FormatPrice(price, out, sizeof(out));
        EXPECT_STREQ(out, text) << price;
    }
}

TEST(ShopTableRecords, StoredOffersMustIndexTheTable)
{
    EXPECT_FALSE(ShopTable::IsRecordIndex(-1));
    EXPECT_TRUE(ShopTable::IsRecordIndex(0));
    EXPECT_TRUE(ShopTable::IsRecordIndex(26));
    EXPECT_FALSE(ShopTable::IsRecordIndex(27));
    EXPECT_FALSE(ShopTable::IsRecordIndex(1000));
}

TEST_F(ShopTableTest, OffersFollowTheBuildingsBought)
{
    ShopTable table;
    table.UpdateSoldFlags();
    EXPECT_EQ(Chosen(table), (std::vector<int>{0, 1, 2}));

    SetLevels({{BUILDING_MILITARY, 1}});
    table.UpdateSoldFlags();
    EXPECT_TRUE(table.Record(0).mSold);
    EXPECT_TRUE(table.IsEligible(7));
    EXPECT_EQ(Chosen(table), (std::vector<int>{1, 2, 3}));

    // Coco Bomb comes forward once fewer than three earlier records remain.
    SetLevels({{BUILDING_LEISURE, 1}, {BUILDING_FLIGHTSCHOOL, 1}, {BUILDING_HOUSE, 1}, {BUILDING_SHOTSPEED, 1}});
    table.UpdateSoldFlags();
    EXPECT_EQ(Chosen(table), (std::vector<int>{5, 6, 7}));
}

TEST_F(ShopTableTest, FullyBuiltProfileGetsNoOffers)
{
    for (int kind = 0; kind < BUILDING_COUNT; ++kind)
        SetLevels({{kind, mPlayer->mUpgrades[kind].max}});
    ShopTable table;
    table.UpdateSoldFlags();
    for (int i = 0; i < kShopOfferCount; ++i)
        EXPECT_TRUE(table.Record(i).mSold) << i;
    EXPECT_TRUE(Chosen(table).empty());
}
