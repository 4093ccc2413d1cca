// The front-end screen fixture with the eight profiles made and the first
// one selected as a fresh profile, for the village screens.
#pragma once

#include "ScreenFixture.h"

#include <initializer_list>
#include <utility>

#include <string>

#include "framework/graphics/ImageLib.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/Transition.h"
#include "game/level/Player.h"

class VillageFixture : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Loading makes the application's own sound queue.
        delete mApp->mSoundQueue;
        mApp->mSoundQueue = nullptr;
        Boot();
        // Other tests may leave the doors moving; the village waits for idle.
        gTransitionState = TRANSITION_IDLE;
        gMetaLivesAllowed = true;
        ASSERT_EQ(CreateProfile(0, "Kiki"), 0);
        mPlayer = gCurrentPlayer;
        ASSERT_NE(mPlayer, nullptr);
    }

    void TearDown() override
    {
        ScreenFixture::TearDown();
        gCurrentPlayer = nullptr;
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Tick();
    }

    void SetLevels(std::initializer_list<std::pair<int, int>> levels)
    {
        for (auto [kind, level] : levels)
        {
            mPlayer->mUpgrades[kind].level = level;
            Player::ApplyUpgradeEffects(kind, mPlayer);
        }
    }

    // The last drawn frame as name.png beside the test program.
    bool SaveFrame(const std::string& name) const
    {
        int w = mTarget->mWidth, h = mTarget->mHeight;
        ImageLib::Image out(w, h);
        for (int i = 0; i < w * h; ++i)
            out.mBits[i] = mTarget->GetPixels()[i] | 0xFF000000;
        return ImageLib::SavePNG(std::string(QUOBBLE_BINARY_DIR) + "/tests/game/frontend/" + name + ".png", &out);
    }

    Player* mPlayer = nullptr;
};
