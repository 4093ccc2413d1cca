// Thin entry point until the in-level menu lands.
#pragma once

#include "game/shell/ObjBase.h"

enum InGameMenuResult
{
    IN_GAME_MENU_NONE = 0,
    IN_GAME_MENU_OPTIONS = 1,
    IN_GAME_MENU_RESUME = 2,
    IN_GAME_MENU_EXIT = 3,
};

class InGameMenu : public ObjBase
{
public:
    int mResult = IN_GAME_MENU_NONE;
    int GetResult() { return mResult; }
};
