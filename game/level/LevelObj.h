// Thin entry point until the level lands: its result, polled by the game
// widget, the grid cells made at loading, and what the bugs reach: the play
// layer they hang under, the cell bug lists, the score pop-ups, the rope and
// the banana burst.
#pragma once

#include "game/bugs/BugBudget.h"
#include "game/level/FieldLayout.h"
#include "game/level/GridCell.h"
#include "game/shell/ObjBase.h"

#include <cstdint>

class BugObj;
class RavuvoBonus;
class RopeObj;

class LevelObj : public ObjBase
{
public:
    int mResult = 0;
    ObjBase* mPlayLayer = nullptr;
    RopeObj* mRope = nullptr;
    RavuvoBonus* mRavuvoBonus = nullptr;
    FieldLayout mLayout;
    int32_t mCoinCursor = 0;
    int32_t mShuffledColumns[kGridColumns];
    int32_t mShuffledRows[kGridRows];
    BugBudget mBugBudget;

    // 0 while playing; 1 to the meta game; 2 left through the menu; 3 over.
    int GetResult();
    static void CreateGridCells();

    void LinkBug(BugObj* bug);
    void UnlinkBug(BugObj* bug);
    void ShowScorePopup(int number, float x, float y);
    void CountFilledSquare() {}

    // Of the bug budget and placement.
    void InitBugTable();
    void ComputeBugBudget();
    void PlaceLevelBugs();
    void PlaceBugs();
};
