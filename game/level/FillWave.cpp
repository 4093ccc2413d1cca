#include "game/level/FillWave.h"

bool FillCellsReady()
{
    return true;
}
