// Thin entry point until the level lands: its result, polled by the game
// widget, and the grid cells made at loading.
#pragma once

#include "game/shell/ObjBase.h"

class LevelObj : public ObjBase
{
public:
    int mResult = 0;

    // 0 while playing; 1 to the meta game; 2 left through the menu; 3 over.
    int GetResult();
    static void CreateGridCells();
};
