#include <gtest/gtest.h>

#include "game/shell/GameRandom.h"

TEST(GameRandom, FirstDrawsFromTheStartState)
{
    SeedGameRandom(93136753u);
    EXPECT_EQ(GameRandom(), 1348290647u);
    EXPECT_EQ(GameRandom(), 1867683024u);
    EXPECT_EQ(GameRandom(), 1730168376u);
}
