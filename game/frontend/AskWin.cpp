#include "game/frontend/AskWin.h"

#include "game/shell/Anim.h"

void AskWin::LoadImages()
{
    LoadAnim("images/menu/ask_yesno", 2, false, 179, 131, 2, false);
    LoadAnim("images/menu/usrsel_buttons", 2, false, 359, 103, 4, false);
    LoadAnim("images/menu/ask_cancel", 2, false, 0, 0, 1, false);
}
