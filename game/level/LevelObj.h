// Thin entry point until the level lands: the level's members and
// operations the player, the rope and the statistics use.
#pragma once

#include "game/shell/ObjBase.h"

class RopeObj;

class LevelObj : public ObjBase
{
public:
    int mState = 0;
    RopeObj* mRope = nullptr;
    bool mFireworksOn = false;

public:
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
