// Morph picture point tables and the lightning bolt's zigzag offsets.
#include "game/level/BoltZigzag.h"
#include "game/level/MorphPictures.h"
#include "game/shell/GameRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// A 4 x 2 picture: black, dark, middle, bright on each row.
std::vector<uint32_t> GreyRamp()
{
    const uint32_t row[4] = {0xFF000000u, 0xFF202020u, 0xFF808080u, 0xFFF0F0F0u};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 2; ++y)
        pixels.insert(pixels.end(), row, row + 4);
    return pixels;
}
} // namespace

TEST(MorphPictures, PointsAreCentredWithTheirColours)
{
    auto morph = std::make_unique<MorphPictures>();
    std::vector<uint32_t> pixels = GreyRamp();
    morph->Load(1, pixels.data(), 4, 2);
    EXPECT_EQ(morph->mWidth[1], 4);
    const MorphPoint& p = morph->Point(1, 2, 1);
    EXPECT_EQ(p.mColumn, 18 + 2);
    EXPECT_EQ(p.mRow, 15 + 1);
    EXPECT_NEAR(p.mLuminance, 128 / 255.0f, 1e-6);
}

TEST(MorphPictures, PipesTakeMiddlePointsOthersDarkOrBrightNeverBlack)
{
    auto morph = std::make_unique<MorphPictures>();
    std::vector<uint32_t> pixels = GreyRamp();
    morph->Load(0, pixels.data(), 4, 2);
    SeedGameRandom(5);
    int uses[4] = {};
    for (int i = 0; i < 40; ++i)
    {
        MorphPoint* pipe = morph->Pick(true, 0);
        ASSERT_NE(pipe, nullptr);
        EXPECT_GT(pipe->mLuminance, 0.3f);
        EXPECT_LT(pipe->mLuminance, 0.7f);
        MorphPoint* none = morph->Pick(false, 0);
        ASSERT_NE(none, nullptr);
        EXPECT_TRUE(none->mLuminance <= 0.3f || none->mLuminance >= 0.7f);
        EXPECT_GT(none->mLuminance, 0.0f);
        ++uses[static_cast<int>(pipe->mColumn) - 18];
    }
    // Shared out evenly: the two middle points were taken 20 times each.
    EXPECT_EQ(morph->Point(0, 2, 0).mUseCount, 20);
    EXPECT_EQ(morph->Point(0, 2, 1).mUseCount, 20);
    EXPECT_EQ(morph->Point(0, 1, 0).mUseCount + morph->Point(0, 1, 1).mUseCount, 20);
    EXPECT_EQ(morph->Point(0, 0, 0).mUseCount, 0);
    EXPECT_EQ(uses[2], 40);
}

TEST(MorphPictures, MissingTooLargeOrUnqualifiedGiveNoPoint)
{
    auto morph = std::make_unique<MorphPictures>();
    EXPECT_EQ(morph->Pick(true, 0), nullptr); // nothing loaded: no division by a zero width
    std::vector<uint32_t> big(29 * 10, 0xFF808080u);
    morph->Load(0, big.data(), 29, 10);
    EXPECT_EQ(morph->mWidth[0], 0);
    EXPECT_EQ(morph->Pick(true, 0), nullptr);
    morph->Load(1, nullptr, 10, 10);
    EXPECT_EQ(morph->Pick(false, 1), nullptr);
    std::vector<uint32_t> grey(9, 0xFF808080u);
    morph->Load(1, grey.data(), 3, 3);
    EXPECT_EQ(morph->Pick(false, 1), nullptr); // only middle points: none for a piece without pipe
    EXPECT_NE(morph->Pick(true, 1), nullptr);
    EXPECT_EQ(morph->Pick(true, 2), nullptr);
}

TEST(BoltZigzag, PointCounts)
{
    struct Case
    {
        float length;
        int points;
    } cases[] = {{0, 0}, {14, 0}, {15, 2}, {47, 4}, {1209, 76}, {-1209, 76}, {2600, 158}, {1e6f, 158}};
    for (const Case& c : cases)
        EXPECT_EQ(BoltZigzag::PointCount(c.length), c.points) << c.length;
}

TEST(BoltZigzag, OffsetsAreAllSetEndsZeroAndStayInTheTable)
{
    for (int n : {2, 4, 76, 158, 400})
    {
        float offsets[BoltZigzag::kMaxPoints + 8];
        for (float& f : offsets)
            f = -12345.0f;
        SeedGameRandom(77);
        BoltZigzag::LayOffsets(offsets, n);
        int used = n > 158 ? 158 : n;
        EXPECT_EQ(offsets[0], 0) << n;
        EXPECT_EQ(offsets[used - 1], 0) << n;
        EXPECT_EQ(offsets[used], 0) << n;
        EXPECT_EQ(offsets[used + 1], 0) << n;
        float largest = 0;
        for (int i = 0; i < used; ++i)
        {
            EXPECT_NE(offsets[i], 999.0f) << n << ": " << i;
            largest = std::max(largest, std::fabs(offsets[i]));
        }
        EXPECT_LT(largest, 8.0f);
        for (int i = BoltZigzag::kMaxPoints; i < BoltZigzag::kMaxPoints + 8; ++i)
            EXPECT_EQ(offsets[i], -12345.0f) << "written past the table at " << i;
        if (used >= 76)
        {
            EXPECT_GT(largest, 0.0f);
        }
    }
}
