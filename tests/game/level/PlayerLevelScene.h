// A level for the monkey and rope tests: one current profile, a level
// object in its playing state at the game's field position, a fill square
// on every lattice point and pipes where a test lays them, the level's rope,
// and the monkey spawned and shown.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "LevelTestScene.h"
#include "game/level/Cursor.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/GridCell.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/level/ScoreBoard.h"
#include "game/shell/SoundQueue.h"

class PlayerLevelScene : public LevelTestScene
{
protected:
    void SetUp() override
    {
        LevelTestScene::SetUp();
        mDir = std::filesystem::temp_directory_path() /
               ("quobble-level-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mDir);
        mOldDir = std::filesystem::current_path();
        std::filesystem::current_path(mDir);
        if (WithContent())
        {
            // The sample content's pictures, for tests that look at frames.
            std::filesystem::create_directory_symlink(QUOBBLE_BINARY_DIR "/content/images", mDir / "images");
            RopeObj::LoadImages();
        }
        mSounds = new SoundQueue(mApp);
        mApp->mSoundQueue = mSounds;
        CreateProfiles();
        CreateProfile(-1, "Kiki");
        // A profile that has played before: no story intro runs behind the tests.
        gCurrentPlayer->mHasCompletedLevel = 1;
        mLevel = new LevelObj();
        mLevel->SetParam(PARAM_X, -844);
        mLevel->SetParam(PARAM_Y, -480);
        mLevel->SetParam(PARAM_DEPTH, 10);
        mLevel->Activate(mLevel, true);
        mLevel->mState = 2;
        mLevel->UpdateWorld();
        SetCurrentLevel(mLevel);
        for (int c = 0; c < kGridColumns; ++c)
        {
            for (int r = 0; r < kGridRows; ++r)
            {
                GridCell& cell = CellAt(c, r);
                cell = GridCell{c, r, new PipeObj(), new FillObj(), 0, nullptr, nullptr};
                for (ObjBase* obj : {(ObjBase*)cell.pipe, (ObjBase*)cell.fill})
                {
                    obj->SetParent(mLevel, nullptr);
                    obj->SetParam(PARAM_X, 31.0f * c);
                    obj->SetParam(PARAM_Y, 31.0f * r);
                }
                cell.pipe->mColumn = c;
                cell.pipe->mRow = r;
                cell.fill->Activate(cell.fill, true);
                bool border = c == 0 || r == 0 || c == kGridColumns - 1 || r == kGridRows - 1;
                if (border)
                    Wall(c, r);
            }
        }
        // Every square shown at the start of play has appeared.
        gFillWave.mShownAtStart = gFillWave.mAppeared = 1;
        mRope = new RopeObj();
        mRope->SetParent(mLevel, nullptr);
        mLevel->mRope = mRope;
        Player::Spawn();
        Player::BeginLevel();
        mMonkey = gCurrentPlayer;
        // The flare brings in the monkey's parts.
        Tick(40);
    }

    virtual bool WithContent() { return false; }

    void TearDown() override
    {
        SetCurrentLevel(nullptr);
        for (Player*& p : gPlayers)
        {
            delete p;
            p = nullptr;
        }
        gCurrentPlayer = nullptr;
        mApp->mSoundQueue = nullptr;
        delete mSounds;
        std::filesystem::current_path(mOldDir);
        std::filesystem::remove_all(mDir);
        LevelTestScene::TearDown();
        for (GridCell& cell : gGrid)
            cell = GridCell{};
    }

    void Wall(int c, int r)
    {
        PipeObj* pipe = CellAt(c, r).pipe;
        if (!pipe->IsActive())
            pipe->Activate(pipe, true);
    }

    void Tick(int frames)
    {
        for (int i = 0; i < frames; ++i)
            SceneTick(++mFrame);
    }

    // A score board shown for the profiles.
    ScoreBoard* MakeBoard()
    {
        ScoreBoard* board = new ScoreBoard();
        SetScoreBoardForProfiles(board);
        ScoreBoard::Show(board);
        return board;
    }

    // The mouse on lattice point (c, r): the aim point lies 24 units below
    // the monkey.
    void AimAt(int c, int r, float dx = 0, float dy = 0)
    {
        float x = -844 + 31.0f * c + dx;
        float y = -480 + 31.0f * r - 24 + dy;
        MouseAt(x, y);
        MouseAt(x, y);
        Tick(2);
    }

    // Whether a sound number was asked for since the last call (the queue
    // is not serviced here), clearing the requests.
    bool TakeSound(int id)
    {
        bool asked = false;
        for (SoundSlot* slot : mSounds->mSlots)
        {
            if (slot != nullptr && slot->mId == id && slot->mRequested)
                asked = true;
        }
        for (SoundSlot* slot : mSounds->mSlots)
        {
            if (slot != nullptr)
                slot->mRequested = false;
        }
        return asked;
    }

    std::filesystem::path mDir;
    std::filesystem::path mOldDir;
    SoundQueue* mSounds = nullptr;
    LevelObj* mLevel = nullptr;
    RopeObj* mRope = nullptr;
    Player* mMonkey = nullptr;
    int mFrame = 0;
};
