// Thin entry point until the main menu lands: a screen showing the menu's
// background, whose result the game widget polls; a click on it plays (the
// current profile starts or continues; without one, a new one is made).
#pragma once

#include "game/shell/ObjBase.h"

enum MainMenuResult
{
    MAIN_MENU_NONE = 0,
    MAIN_MENU_PLAY = 1,
    MAIN_MENU_QUIT = 5
};

class MainMenu : public ObjBase
{
public:
    int mResult = MAIN_MENU_NONE;

    MainMenu();
    int GetResult();
    bool OnClick(ObjBase* obj) override;
    // Plays the closing sequence the screen root stored.
    static void Close(ObjBase* screen);
};
