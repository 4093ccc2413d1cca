// Shared by the bug tests: a scene with a level whose play layer holds the
// bugs, a current profile, the 40 x 32 grid of pipe pieces and fill squares
// (all without pipe until a test lays some), and a plain test bug.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/level/FillObj.h"
#include "game/level/GridCell.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"
#include "game/shell/SoundQueue.h"
#include "tests/game/shell/SceneFixture.h"

namespace BugTests
{

// A bug with no behaviour of its own: a single segment, 2 x 2 cells.
// It stands still: its one long key frame keys nothing.
class TestBug : public BugObj
{
public:
    TestBug() { SetKindAndSize(BUG_BEETLE, 2, 2); }
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override
    {
        BugObj::Spawn(segmentKind, spacing, leader, prev);
        PlaySequence(AddKeySequence(this, {NewKey(100000)}));
    }
};

class BugTest : public ShellTests::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The level object stays inactive, so its own flow never touches the
        // grid the tests lay; its play layer and rope are the tests'.
        mLevel = new LevelObj();
        mLevel->Deactivate(mLevel);
        mLevel->mPlayLayer = new ObjBase();
        mLevel->mPlayLayer->Activate(mLevel->mPlayLayer, true);
        mLevel->mRope = new RopeObj();
        mLevel->mRope->SetParent(mLevel->mPlayLayer, nullptr);
        SetCurrentLevel(mLevel);

        if (!mApp->mSoundQueue)
            mApp->mSoundQueue = new SoundQueue(mApp);
        TakeSounds();

        mPlayer = new Player();
        gCurrentPlayer = mPlayer;

        for (int c = 0; c < kGridColumns; ++c)
            for (int r = 0; r < kGridRows; ++r)
            {
                GridCell& cell = CellAt(c, r);
                cell = GridCell{c, r, new PipeObj(), new FillObj(), 0, nullptr, nullptr};
                cell.pipe->mColumn = c;
                cell.pipe->mRow = r;
                cell.pipe->mShape = PIPE_NONE;
                cell.pipe->SetParam(PARAM_X, 31.0f * c);
                cell.pipe->SetParam(PARAM_Y, 31.0f * r);
            }

        BugObj::ClearRegistry();
        ResetBugGlobals();
        BugObj::SetKillZone(KILL_ZONE_OFF, 0, 0, 0, 0);
        BugObj::SetDiscoFlag(false);
    }

    void TearDown() override
    {
        SetCurrentLevel(nullptr);
        gCurrentPlayer = nullptr;
        // The pieces are the scene's; the level's teardown must not reach them.
        for (int i = 0; i < kGridCells; ++i)
            gGrid[i].pipe = nullptr, gGrid[i].fill = nullptr;
        SceneTest::TearDown();
        gSceneRoot = nullptr;
        BugObj::ClearRegistry();
    }

    // Lays pipes from rows of text at (column, row): '+' corner, '-'
    // horizontal, '|' vertical; then links every piece to the next corner.
    void LayPipes(int column, int row, const std::vector<std::string>& rows)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
            {
                char ch = rows[r][c];
                if (ch == ' ')
                    continue;
                PipeObj* pipe = CellAt(column + (int)c, row + (int)r).pipe;
                pipe->mShape = ch == '+' ? PIPE_CORNER : ch == '-' ? PIPE_HORIZONTAL : PIPE_VERTICAL;
                pipe->Activate(pipe, false);
            }
        LinkPipes();
    }

    static void LinkPipes() { RebuildAllLinks(); }

    // The sound numbers requested since the last call, lowest first.
    std::vector<int> TakeSounds()
    {
        std::vector<int> ids;
        for (SoundSlot* slot : mApp->mSoundQueue->mSlots)
            if (slot && slot->mRequested)
            {
                ids.push_back(slot->mId);
                slot->mRequested = false;
            }
        return ids;
    }

    // n updates of the whole scene.
    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            SceneTick(++mFrame);
    }

    TestBug* MakeBug(int column = 10, int row = 10)
    {
        TestBug* bug = new TestBug();
        bug->Spawn(SEGMENT_HEAD, 0, nullptr, nullptr);
        bug->PlaceAtCell(column, row);
        bug->Activate(bug, false);
        return bug;
    }

    LevelObj* mLevel = nullptr;
    Player* mPlayer = nullptr;
    int mFrame = 0;
};

} // namespace BugTests
