// Thin entry point until `RopeObj` lands: only what the game widget's
// loading steps call.
#pragma once

#include "game/shell/ObjBase.h"

class RopeObj : public ObjBase
{
public:
    void Restart() override {}
    static void LoadImages();
};
