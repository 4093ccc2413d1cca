// The front-end screen fixture with the eight profiles made and the first
// one selected as a fresh profile, for the village screens.
#pragma once

#include "ScreenFixture.h"

#include "game/level/Player.h"

class VillageFixture : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        CreateProfiles();
        ASSERT_EQ(CreateProfile(0, "Kiki"), 0);
        mPlayer = gCurrentPlayer;
        ASSERT_NE(mPlayer, nullptr);
    }

    void TearDown() override
    {
        gCurrentPlayer = nullptr;
        ScreenFixture::TearDown();
    }

    void SetLevels(std::initializer_list<std::pair<int, int>> levels)
    {
        for (auto [kind, level] : levels)
        {
            mPlayer->mUpgrades[kind].level = level;
            Player::ApplyUpgradeEffects(kind, mPlayer);
        }
    }

    Player* mPlayer = nullptr;
};
