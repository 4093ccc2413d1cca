#include <gtest/gtest.h>

#include <memory>

#include "VillageFixture.h"
#include "game/frontend/MetaBuilding.h"
#include "game/shell/Anim.h"

namespace
{
class MetaBuildingTest : public VillageFixture
{
protected:
    void SetUp() override
    {
        VillageFixture::SetUp();
        mVillage.reset(new ObjBase());
        mVillage->Activate(mVillage.get(), false);
    }
    void TearDown() override
    {
        mVillage.reset();
        VillageFixture::TearDown();
    }
    std::unique_ptr<ObjBase> mVillage;
};
} // namespace

TEST_F(MetaBuildingTest, PricesByLevelAndTheFullyBuiltZero)
{
    struct Case
    {
        int mKind;
        int mPrices[4];
    };
    const Case cases[] = {
        {BUILDING_LEISURE, {220, 700, 0, 0}},      {BUILDING_MILITARY, {150, 600, 1000, 0}},
        {BUILDING_SHOTSPEED, {375, 450, 3800, 0}}, {BUILDING_HELPER, {1200, 4000, 4500, 0}},
        {BUILDING_IDOL, {2500, 3000, 4000, 0}},
    };
    for (const Case& c : cases)
    {
        MetaBuilding* b = new MetaBuilding(c.mKind, mVillage.get());
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(b->GetPrice(level), c.mPrices[level]) << c.mKind << " level " << level;
        b->SetParent(mVillage.get(), nullptr);
    }
}

TEST_F(MetaBuildingTest, UnplacedUntilALevelThenAffordableOrBuilt)
{
    MetaBuilding* b = new MetaBuilding(BUILDING_MILITARY, mVillage.get());
    mPlayer->mRavuvos = 10000;
    EXPECT_FALSE(b->IsActive());
    EXPECT_FALSE(b->IsAffordableOrMaxed()) << "not in the village";
    b->SetLevel(0, false);
    EXPECT_FALSE(b->IsActive());
    b->SetLevel(1, false);
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(b->mParent, mVillage.get());
    EXPECT_EQ(b->mParams[PARAM_X], 420 - 960);
    EXPECT_EQ(b->mParams[PARAM_Y], 1160 - 600);
    EXPECT_EQ(b->GetPrice(-1), 600);
    EXPECT_TRUE(b->IsAffordableOrMaxed());
    mPlayer->mRavuvos = 599;
    EXPECT_FALSE(b->IsAffordableOrMaxed());
    b->SetLevel(3, false);
    EXPECT_TRUE(b->IsAffordableOrMaxed());
    EXPECT_EQ(b->GetPrice(-1), 0);
    b->Restart();
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(b->mLevel, 0);
    b->SetParent(mVillage.get(), nullptr);
}

TEST_F(MetaBuildingTest, PurchaseRisesOrSinksAndRisesWithTheNewPicture)
{
    MetaBuilding* b = new MetaBuilding(BUILDING_HOUSE, mVillage.get());
    b->SetLevel(1, true);
    EXPECT_TRUE(b->mAnimating);
    Anim* first = b->mStrip;
    ASSERT_NE(first, nullptr);
    Ticks(101);
    EXPECT_TRUE(b->mAnimating) << "dust until the rest key";
    Ticks(2);
    EXPECT_FALSE(b->mAnimating);
    // The figures follow the level.
    EXPECT_TRUE(b->mFigures[0].mFigure->IsActive());

    b->SetLevel(2, true);
    EXPECT_TRUE(b->mAnimating);
    Ticks(50);
    EXPECT_STREQ(b->mPicture->mName, "meta_house1") << "sinking with the old picture";
    Ticks(60);
    EXPECT_STREQ(b->mPicture->mName, "meta_house2");
    Ticks(110);
    EXPECT_FALSE(b->mAnimating);
}
