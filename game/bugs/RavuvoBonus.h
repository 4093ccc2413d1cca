// Thin entry point until the banana bursts land: the burst a marked bug's
// kill sends from its screen position.
#pragma once

#include "game/shell/ObjBase.h"

class RavuvoBonus : public ObjBase
{
public:
    void Burst(float x, float y);
};
