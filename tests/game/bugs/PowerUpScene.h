// Shared by the power-up tests: the monkey's level in play (see
// PlayerLevelScene) with a bonus coin, a banana burst and test bugs that
// stand still where a test puts them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "BugFixture.h"
#include "game/bugs/Bonus.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/RavuvoBonus.h"
#include "game/shell/GameRandom.h"
#include "tests/game/level/PlayerLevelScene.h"

namespace PowerUpTests
{

// A single-segment bug that stands still on its cell.
using StillBug = BugTests::TestBug;

class PowerUpScene : public PlayerLevelScene
{
protected:
    void SetUp() override
    {
        PlayerLevelScene::SetUp();
        BugObj::ClearRegistry();
        ResetBugGlobals();
        BugObj::SetKillZone(KILL_ZONE_OFF, 0, 0, 0, 0);
        mLevel->mPlayLayer = mLevel;
        gCurrentBonus = nullptr;
        gNewBonusType = -1;
        BonusCoin::LoadImages();
    }

    void TearDown() override
    {
        gCurrentBonus = nullptr;
        gBonusCoin = nullptr;
        BugObj::ClearRegistry();
        ResetBugGlobals();
        PlayerLevelScene::TearDown();
    }

    // Enables exactly the given bonus types for the current profile.
    void EnableOnly(std::initializer_list<int> types)
    {
        for (int& flag : gCurrentPlayer->mBonusDisabled)
            flag = 1;
        for (int type : types)
            gCurrentPlayer->mBonusDisabled[type] = 0;
    }

    void EnableAll()
    {
        for (int& flag : gCurrentPlayer->mBonusDisabled)
            flag = 0;
    }

    BonusCoin* MakeCoin()
    {
        BonusCoin* coin = new BonusCoin();
        coin->SetParent(mLevel, nullptr);
        mLevel->mBonusCoin = coin;
        if (mLevel->mRavuvoBurst == nullptr)
        {
            mLevel->mRavuvoBurst = new RavuvoBonus();
            mLevel->mRavuvoBurst->SetParent(mLevel, nullptr);
        }
        return coin;
    }

    // A bonus of the type handed out as the coin does, with the monkey well
    // inside the window, 10 updates later.
    Bonus* Deliver(int type)
    {
        AimAt(8, 16);
        Bonus* bonus = MakeBonus(type);
        bonus->SetParent(mLevel, nullptr);
        bonus->Init(type);
        bonus->Use();
        Tick(10);
        return bonus;
    }

    template <class Bug = StillBug> Bug* MakeBug(int column, int row)
    {
        Bug* bug = new Bug();
        bug->SetParent(mLevel, nullptr);
        bug->Spawn(SEGMENT_HEAD, 0, nullptr, nullptr);
        bug->PlaceAtCell(column, row);
        mLevel->LinkBug(bug);
        bug->Activate(bug, false);
        bug->UpdateWorld();
        return bug;
    }

    // A bug whose screen position is (x, y).
    template <class Bug = StillBug> Bug* MakeBugAt(float x, float y)
    {
        Bug* bug = MakeBug<Bug>(10, 10);
        bug->SetParam(PARAM_X, x - mLevel->mScreenX);
        bug->SetParam(PARAM_Y, y - mLevel->mScreenY);
        bug->UpdateWorld();
        return bug;
    }

    // No pipe anywhere, the border's included.
    static void ClearPipes()
    {
        for (GridCell& cell : gGrid)
        {
            cell.pipe->mShape = PIPE_NONE;
            cell.pipe->Deactivate(cell.pipe);
        }
    }

    int LiveBugs() const
    {
        int n = 0;
        for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
            n += bug->mAlive ? 1 : 0;
        return n;
    }
};

} // namespace PowerUpTests
