#include "game/level/LevelObj.h"

#include "game/bugs/BugObj.h"
#include "game/level/GridCell.h"

int LevelObj::GetResult()
{
    return mResult;
}

void LevelObj::CreateGridCells() {}

bool LevelObj::IsPlaying(LevelObj* level)
{
    return level != nullptr && level->mState == 2;
}

void LevelObj::PreviewSplit(int, int, bool, int, int) {}

void LevelObj::CommitSplit(int, int, bool, int, int) {}

void LevelObj::HideAllMarkers() {}

void LevelObj::ShowLives(int) {}

void LevelObj::ShowMessage(int, const char*, float, float, int, float, float, float, float, int) {}

void LevelObj::HideMenuButton() {}

void LevelObj::GameOver(LevelObj*) {}

void LevelObj::ShowRavuvoCount(LevelObj*, bool) {}

void LevelObj::LinkBug(BugObj* bug)
{
    if (!IsOnGrid(bug->mColumn, bug->mRow))
        return;
    GridCell& cell = CellAt(bug->mColumn, bug->mRow);
    bug->mCellPrev = cell.mLastBug;
    bug->mCellNext = nullptr;
    if (cell.mLastBug)
        cell.mLastBug->mCellNext = bug;
    else
        cell.mFirstBug = bug;
    cell.mLastBug = bug;
}

void LevelObj::UnlinkBug(BugObj* bug)
{
    if (!IsOnGrid(bug->mColumn, bug->mRow))
        return;
    GridCell& cell = CellAt(bug->mColumn, bug->mRow);
    if (bug->mCellPrev)
        bug->mCellPrev->mCellNext = bug->mCellNext;
    else if (cell.mFirstBug == bug)
        cell.mFirstBug = bug->mCellNext;
    if (bug->mCellNext)
        bug->mCellNext->mCellPrev = bug->mCellPrev;
    else if (cell.mLastBug == bug)
        cell.mLastBug = bug->mCellPrev;
    bug->mCellNext = nullptr;
    bug->mCellPrev = nullptr;
}

void LevelObj::ShowScorePopup(int, float, float) {}
