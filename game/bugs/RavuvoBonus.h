// Thin entry point until the banana bursts land: its picture loader and the
// burst object the level owns.
#pragma once

#include "game/shell/ObjBase.h"

class RavuvoBonus : public ObjBase
{
public:
    static void LoadImages();
    // Sends the next banana from (x, y).
    void Burst(float x, float y);
};
