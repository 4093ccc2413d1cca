// Thin entry point until the fill squares land: whether a fill wave has
// taken the square.
#pragma once

#include "game/shell/ObjBase.h"

class FillObj : public ObjBase
{
public:
    bool mQueued = false;

public:
    bool IsQueued() const { return mQueued; }
};
