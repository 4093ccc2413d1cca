#include "game/frontend/PauseWin.h"

#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameWidget.h"
#include "game/shell/ObjBase.h"

bool PauseWin::sPausingEnabled = false;
bool PauseWin::sPaused = false;

void PauseWin::LoadImages()
{
    LoadAnim("images/menu/ingame_buttons", 2, false, 359, 103, 3, false);
}

void PauseWin::Show()
{
    if (sPausingEnabled)
        sPaused = true;
}

bool PauseWin::IsPaused()
{
    return sPaused;
}

void PauseWin::Resume()
{
    sPaused = false;
    if (gGameApp && gGameApp->mGameWidget)
        gGameApp->mGameWidget->BlockInput();
}

void PauseWin::EnablePausing()
{
    sPausingEnabled = true;
}
