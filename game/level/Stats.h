// Thin entry point until the end-of-level statistics land: the panel the
// level makes, waits on and finishes.
#pragma once

#include "game/shell/ObjBase.h"

class LevelObj;

class Stats : public ObjBase
{
public:
    Stats(LevelObj*, float x, float y)
    {
        SetParam(PARAM_X, x);
        SetParam(PARAM_Y, y);
    }
    static bool IsClickable(Stats* panel) { return panel != nullptr; }
    static void Finish(Stats* panel)
    {
        if (panel != nullptr)
            panel->DeleteLater();
    }
};
