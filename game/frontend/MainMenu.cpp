#include "game/frontend/MainMenu.h"

#include "game/level/Player.h"
#include "game/shell/Anim.h"

MainMenu::MainMenu()
{
    mStrip = LoadAnim("images/mainmenu_background", 2, false, 0, 0, 1, false);
    SetParam(PARAM_DEPTH, 10.0f);
    EnableMouse(1920, 1200);
    Activate(this, false);
}

bool MainMenu::OnClick(ObjBase*)
{
    // Without the player windows, the first free slot becomes the player.
    if (CurrentProfileName() == nullptr)
        CreateProfile(-1, "Player1");
    mResult = MAIN_MENU_PLAY;
    return true;
}

int MainMenu::GetResult()
{
    return mResult;
}

void MainMenu::Close(ObjBase*) {}
