// Thin entry point until the fill cells land: the fill square of one
// lattice point, queued once a fill wave takes it, killing for the frames
// after it fills.
#pragma once

#include "game/shell/ObjBase.h"

class FillObj : public ObjBase
{
public:
    bool mQueued = false;
    bool mKilling = false;

    bool IsQueued() const { return mQueued; }
    bool IsKilling() const { return mKilling; }
};
