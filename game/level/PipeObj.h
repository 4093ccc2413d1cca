// Thin entry point until the pipe pieces land: the piece of one lattice
// point with its shape and its links to the next corner in each direction.
#pragma once

#include "game/level/PipeShape.h"
#include "game/shell/ObjBase.h"

class PipeObj : public ObjBase
{
public:
    int mShape = PIPE_UNSET;
    int column = 0;
    int row = 0;
    PipeObj* mLinks[4] = {nullptr, nullptr, nullptr, nullptr};
    PipeObj* mRoute[4] = {nullptr, nullptr, nullptr, nullptr};
};
