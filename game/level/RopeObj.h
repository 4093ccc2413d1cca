// Thin entry point until the rope lands: the level makes it and restarts it.
#pragma once

#include "game/shell/ObjBase.h"

class RopeObj : public ObjBase
{
public:
    void Restart() override {}
    static void LoadImages() {}
};
