// Shared by the level tests: a game application that reads pictures from
// the sample content the build made, a fresh scene with the 1280 pipe
// pieces and fill cells per test, a current profile, and frame stepping.
#pragma once

#include "ContentApp.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace LevelTests
{

class LevelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mApp = TestApp();
        mApp->mMissing.clear();
        mApp->mWidth = 1280;
        mApp->mHeight = 800;
        mApp->mWindowToVirtualX = mApp->mWindowToVirtualY = 1.5f;
        mApp->mLayoutToVirtualX = mApp->mLayoutToVirtualY = 1.5f;
        gScreenScaleX = gScreenScaleY = 1280.0f / 1920.0f;
        ApplyScreenScale();
        delete gSceneRoot;
        gPauseLevel = 0;
        gMouseButtonDown = gMouseReleased = false;
        gDeleteCount = 0;
        InitScene(mApp);
        SetKeyFrameApp(mApp);
        gReadLevelPicture = ReadThroughTestApp;
        gFillWave = FillWaveState();
        PipeObj::LoadImages();
        FillObj::LoadImages();
        LevelObj::CreateGridCells();
        // The scene root owns the profile's object, as it owns the monkey.
        mPlayer = new Player();
        mPlayer->mHidden = false;
        gCurrentPlayer = mPlayer;
    }
    void TearDown() override
    {
        delete gSceneRoot;
        gSceneRoot = nullptr;
        for (GridCell& cell : gGrid)
            cell.pipe = nullptr, cell.fill = nullptr;
        gCurrentPlayer = nullptr;
        gReadLevelPicture = nullptr;
    }

    void Tick(int theFrames = 1)
    {
        for (int i = 0; i < theFrames; ++i)
            SceneTick(++mFrame);
    }
    // Steps until the level is in theState or theLimit frames have run;
    // returns the frames it took.
    int TickUntilState(LevelObj* theLevel, int theState, int theLimit = 3000)
    {
        int n = 0;
        while (theLevel->mState != theState && n < theLimit)
            Tick(), ++n;
        return n;
    }

    ContentApp* mApp = nullptr;
    Player* mPlayer = nullptr;
    int mFrame = 0;
};

} // namespace LevelTests
