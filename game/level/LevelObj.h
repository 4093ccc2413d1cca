// Thin entry point until the level lands: its result, polled by the game
// widget, and the grid cells made at loading.
#pragma once

#include "game/shell/ObjBase.h"

class LevelObj : public ObjBase
{
public:
    int mResult = 0;
    // Set while the level's menu button is in use.
    bool mMenuButtonShown = false;

    // 0 while playing; 1 to the meta game; 2 left through the menu; 3 over.
    int GetResult();
    static void CreateGridCells();
    // Closes the level's in-level menu (the pause window opens).
    static void CloseInGameMenu();
};
