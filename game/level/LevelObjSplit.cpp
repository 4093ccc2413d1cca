// The level's side of a rope split: the count on the live grid, the preview
// markers, the wall and the hand-over to a fill wave.
#include "game/bugs/BugObj.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/shell/GameRandom.h"

#include <cstdlib>

namespace
{
bool OnRope(int c, int r, int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    return theColumnRope ? c == theA && r >= theStart && r <= theEnd : r == theB && c >= theStart && c <= theEnd;
}
} // namespace

void LevelObj::PreviewSplit(int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    if (gCurrentLevel != nullptr)
        gCurrentLevel->Preview(theA, theB, theColumnRope, theStart, theEnd);
}

void LevelObj::CommitSplit(int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    if (gCurrentLevel != nullptr)
        gCurrentLevel->Commit(theA, theB, theColumnRope, theStart, theEnd);
}

void LevelObj::HideAllMarkers()
{
    for (GridCell& aCell : gGrid)
        if (aCell.fill != nullptr)
            aCell.fill->HideMarker();
}

void LevelObj::BuildHalfGrid()
{
    static bool sOpen[kGridCells];
    static int sPipe[kGridCells];
    for (int i = 0; i < kGridCells; ++i)
    {
        const FillObj* aFill = gGrid[i].fill;
        const PipeObj* aPipe = gGrid[i].pipe;
        sOpen[i] = aFill != nullptr && aFill->IsActive() && !aFill->IsQueued();
        sPipe[i] = aPipe != nullptr && aPipe->IsActive() ? aPipe->mShape : RopeSplit::kNoPipe;
    }
    mSplit.BuildHalfGrid(sOpen, sPipe);
}

void LevelObj::MarkRope(int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    mSplit.MarkRope(theA, theB, theColumnRope, theStart, theEnd);
}

void LevelObj::FloodSide(int theX, int theY, int theSide) { mSplit.FloodSide(theX, theY, theSide); }

void LevelObj::Preview(int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    BuildHalfGrid();
    MarkRope(theA, theB, theColumnRope, theStart, theEnd);
    mSplit.CountSides(theA, theB, theColumnRope, theStart, theEnd);
    Player* p = gCurrentPlayer;
    bool aAllGone = gLiveBugCount < 1 && p != nullptr && (p->mHasCompletedLevel || p->mLevel > 0);
    mSplit.Choose(aAllGone);
    for (int i = 0; i < kGridCells; ++i)
        if (gGrid[i].fill != nullptr)
            gGrid[i].fill->mSide = mSplit.mSide[i];

    bool aSide3 = mSplit.mFillSide3, aSide2 = mSplit.mFillSide2;
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
        {
            FillObj* aFill = CellAt(c, r).fill;
            if (aFill == nullptr)
                continue;
            if (!aSide3 && !aSide2)
                aFill->HideMarker();
            else if (aSide3)
            {
                if (aFill->mSide == 3 || OnRope(c, r, theA, theB, theColumnRope, theStart, theEnd))
                    aFill->ShowMarker(theA, theB);
                else
                    aFill->HideMarker();
            }
        }
    if (!aSide2)
        return;
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
        {
            FillObj* aFill = CellAt(c, r).fill;
            if (aFill == nullptr)
                continue;
            if (aFill->mSide == 2)
                aFill->ShowMarker(theA, theB);
            else if (!aSide3)
                aFill->HideMarker();
        }
}

void LevelObj::BuildWall(int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    int aShot = theColumnRope ? theB : theA;
    for (int k = theStart; k <= theEnd; ++k)
    {
        int c = theColumnRope ? theA : k, r = theColumnRope ? k : theB;
        if (!IsOnGrid(c, r))
            continue;
        GridCell& aCell = CellAt(c, r);
        PipeObj* aPipe = aCell.pipe;
        if (aPipe == nullptr)
            continue;
        bool aEnd = k == theStart || k == theEnd;
        aPipe->StartWallFlash(7 * std::abs(aShot - k), aEnd);
        if (aEnd)
        {
            aCell.mCellKind = CELL_CORNER;
            aPipe->SetShape(PIPE_CORNER);
            aPipe->mPipeLook = static_cast<int>(GameRandom() % 3);
        }
        else if (theColumnRope)
        {
            aCell.mCellKind = CELL_VERTICAL;
            aPipe->SetShape(PIPE_VERTICAL);
            aPipe->mPipeLook = static_cast<int>(GameRandom() & 3) + 7;
        }
        else
        {
            aCell.mCellKind = CELL_HORIZONTAL;
            aPipe->SetShape(PIPE_HORIZONTAL);
            aPipe->mPipeLook = static_cast<int>(GameRandom() & 3) + 3;
        }
        aPipe->SetParam(PARAM_FRAME, static_cast<float>(aPipe->mPipeLook));
        aPipe->Activate(aPipe, false);
    }
    RebuildAllLinks();
}

void LevelObj::Commit(int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    StartFillWave();
    BuildWall(theA, theB, theColumnRope, theStart, theEnd);
    auto aQueueSide = [theA, theB](int theSide) {
        for (int r = 0; r < kGridRows; ++r)
            for (int c = 0; c < kGridColumns; ++c)
            {
                FillObj* aFill = CellAt(c, r).fill;
                if (aFill != nullptr && aFill->mSide == theSide)
                    aFill->QueueFill(theA, theB);
            }
    };
    if (mSplit.mFillSide3)
    {
        aQueueSide(3);
        for (int k = theStart; k < theEnd; ++k)
        {
            int c = theColumnRope ? theA : k, r = theColumnRope ? k : theB;
            if (IsOnGrid(c, r) && CellAt(c, r).fill != nullptr)
                CellAt(c, r).fill->QueueFill(theA, theB);
        }
    }
    if (mSplit.mFillSide2)
        aQueueSide(2);
    if (mSplit.mFillSide3 || mSplit.mFillSide2)
    {
        AddPendingWave();
        MarkLastCell();
    }
}
