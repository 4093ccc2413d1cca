// Thin entry point until the level lands: its result, polled by the game
// widget, the grid cells made at loading, and what the player, the rope and
// the statistics call, and what the bugs reach: the play layer, the cell
// bug lists, the score pop-ups and the banana burst.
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
    int mState = 0;
    RopeObj* mRope = nullptr;
    bool mFireworksOn = false;
    ObjBase* mPlayLayer = nullptr;
    RavuvoBonus* mRavuvoBurst = nullptr;
    FieldLayout mLayout;
    int32_t mCoinCursor = 0;
    int32_t mShuffledColumns[kGridColumns];
    int32_t mShuffledRows[kGridRows];
    BugBudget mBugBudget;

    // 0 while playing; 1 to the meta game; 2 left through the menu; 3 over.
    int GetResult();
    static void CreateGridCells();

    static bool IsPlaying(LevelObj* level);
    static void PreviewSplit(int col, int row, bool vertical, int start, int end);
    static void CommitSplit(int col, int row, bool vertical, int start, int end);
    static void HideAllMarkers();
    static void ShowLives(int lives);
    static void ShowMessage(int hold, const char* text, float x, float y, int delay, float scale, float red,
                            float green, float blue, int slot);
    static void HideMenuButton();
    static void GameOver(LevelObj* level);
    static void ShowRavuvoCount(LevelObj* level, bool withSound);

    void LinkBug(BugObj* bug);
    void UnlinkBug(BugObj* bug);
    void ShowScorePopup(int number, float x, float y);

    // Of the bug budget and placement.
    void InitBugTable();
    void ComputeBugBudget();
    void PlaceLevelBugs();
    void PlaceBugs();
};
