#include "game/frontend/PauseWin.h"

bool PauseWin::IsPaused()
{
    return false;
}
