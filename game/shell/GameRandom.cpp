#include "game/shell/GameRandom.h"

static uint32_t gGameRandomState = 93136753u;

uint32_t GameRandom()
{
    uint32_t s = gGameRandomState;
    s = (s & 1u) * 1588635695u - (s >> 1) * 1117695901u;
    gGameRandomState = s;
    return s;
}

void SeedGameRandom(uint32_t theSeed) { gGameRandomState = theSeed; }
