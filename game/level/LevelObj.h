// Thin entry point until the level lands: its result, polled by the game
// widget, the grid cells made at loading, and what the player, the rope and
// the statistics call.
#pragma once

#include "game/shell/ObjBase.h"

class RopeObj;

class LevelObj : public ObjBase
{
public:
    int mResult = 0;
    int mState = 0;
    RopeObj* mRope = nullptr;
    bool mFireworksOn = false;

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
};
