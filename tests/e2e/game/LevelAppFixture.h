// The game application booted on the sample content for the level runs:
// frames run until a condition holds, the way from the menu into the
// current profile's level, and frames written as PNG when
// QUOBBLE_LEVEL_FRAMES=dir names a folder.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/graphics/ImageLib.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/Transition.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "tests/game/shell/GameAppFixture.h"

class LevelAppFixture : public GameAppFixture
{
protected:
    static constexpr int kFrameLimit = 6000;

    void SetUp() override
    {
        GameAppFixture::SetUp();
        gPauseWindow = nullptr;
        gPauseInForce = false;
        gPausingEnabled = false;
        MakeApp();
        Boot();
        ASSERT_NE(mApp->mGameWidget, nullptr);
        mWidget = mApp->mGameWidget;
    }
    void TearDown() override
    {
        gCurrentPlayer = nullptr;
        GameAppFixture::TearDown();
    }
    template <typename Done> int RunUntil(Done theDone, int theLimit = kFrameLimit)
    {
        int frames = 0;
        while (!theDone() && frames < theLimit)
            Frame(), ++frames;
        return frames;
    }
    // From the start through the menu into the profile's level, its doors open.
    void EnterLevel(Player& thePlayer)
    {
        thePlayer.mHidden = false;
        gCurrentPlayer = &thePlayer;
        ASSERT_LT(RunUntil([&] { return mWidget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE; }),
                  kFrameLimit);
        mWidget->mMainMenu->mResult = MAIN_MENU_PLAY;
        ASSERT_LT(
            RunUntil([&] { return mWidget->mState == STATE_LEVEL && Transition::GetState() == TRANSITION_IDLE; }),
            kFrameLimit);
        ASSERT_NE(gCurrentLevel, nullptr);
    }
    void Capture(const std::string& theName)
    {
        const char* dir = std::getenv("QUOBBLE_LEVEL_FRAMES");
        if (dir == nullptr)
            return;
        ImageLib::Image copy(mTarget->mWidth, mTarget->mHeight);
        std::copy(mTarget->GetPixels(), mTarget->GetPixels() + mTarget->mWidth * mTarget->mHeight, copy.mBits);
        ImageLib::SavePNG(std::string(dir) + "/e2e-" + theName + ".png", &copy);
    }

    GameWidget* mWidget = nullptr;
};
