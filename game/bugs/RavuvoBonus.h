// Thin entry point until the banana bursts land.
#pragma once

#include "game/shell/ObjBase.h"

class RavuvoBonus : public ObjBase
{
public:
    static void LoadImages() {}
};
