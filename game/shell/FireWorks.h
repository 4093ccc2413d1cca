// Thin entry point until the fireworks land: launched by a completed level.
#pragma once

#include "game/shell/ObjBase.h"

class FireWorks : public ObjBase
{
public:
    void Launch(float x, float y)
    {
        SetParam(PARAM_X, x);
        SetParam(PARAM_Y, y);
    }
};
