#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/shell/GameRandom.h"

TEST(GameRandom, FirstDrawsFromTheStartStateAndSeedsRepeat)
{
    for (int run = 0; run < 2; ++run)
    {
        SeedGameRandom(93136753u);
        EXPECT_EQ(GameRandom(), 1348290647u);
        EXPECT_EQ(GameRandom(), 1867683024u);
        EXPECT_EQ(GameRandom(), 1730168376u);
    }
}

TEST(GameRandom, RangesIncludeBothEnds)
{
    SeedGameRandom(1);
    bool seen[2] = {false, false};
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(RandomInRange(5, 5), 5);
        int r = RandomInRange(1, 0);
        ASSERT_TRUE(r == 0 || r == 1);
        seen[r] = true;
        int wide = RandomInRange(3, -3);
        EXPECT_GE(wide, -3);
        EXPECT_LE(wide, 3);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    EXPECT_EQ(RandomInRange(2, 7), 7) << "an empty range gives its low end";
}

TEST(GameRandom, RuntimeGeneratorIsTheSameEverywhere)
{
    SeedRuntimeRand(1);
    EXPECT_EQ(RuntimeRand(), 41);
    EXPECT_EQ(RuntimeRand(), 18467);
    EXPECT_EQ(RuntimeRand(), 6334);
}

TEST(GameRandom, ShuffleIsAPermutationThatFollowsTheRuntimeSeed)
{
    std::vector<int> first(10), second(10);
    SeedRuntimeRand(7);
    ShuffleIndices(10, first.data());
    SeedRuntimeRand(7);
    ShuffleIndices(10, second.data());
    EXPECT_EQ(first, second);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sorted[i], i);
}

TEST(GameRandom, FormatThousands)
{
    struct Case
    {
        unsigned value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"},
                 {100000, "100,000"}, {4294967295u, "4,294,967,295"}};
    for (const Case& c : cases)
        EXPECT_STREQ(FormatThousands(c.value), c.text);
}

TEST(GameRandom, AngleToQuadrant)
{
    struct Case
    {
        float radians;
        int quadrant;
    } cases[] = {
        {0, 1},
        {1.5707964f, 2},
        {3.1415927f, 3},
        {-1.5707964f, 1},
        {4.712389f, 4},
        {std::nextafter(4.712389f, 5.0f), 1}, // just at 270 degrees
        {0.7853982f * 0.99f, 1}, // b just under 135
        {-1.7f, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AngleToQuadrant(c.radians), c.quadrant) << c.radians;
}

TEST(GameRandom, SmallHelpers)
{
    EXPECT_FLOAT_EQ(CenterOffset(100, 30), 85);
    EXPECT_EQ(FSign(0), 0);
    EXPECT_EQ(FSign(-0.1f), -1);
    EXPECT_EQ(FSign(3), 1);
    EXPECT_FLOAT_EQ(FAtan2Fwd(1, 1), FAtan2(1, 1));
}
