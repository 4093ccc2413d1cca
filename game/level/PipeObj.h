// Thin entry point until `PipeObj` lands: what the game widget's loading
// steps call, a piece's lattice point and its links to the next corners.
#pragma once

#include <cstdint>

#include "game/level/PipeShape.h"
#include "game/shell/ObjBase.h"

class PipeObj : public ObjBase
{
public:
    int32_t mColumn = 0;
    int32_t mRow = 0;
    int32_t mShape = PIPE_UNSET;
    PipeObj* mLinks[4] = {};
    PipeObj* mRoute[4] = {};

    static void LoadImages();
};

// Links every piece with a pipe to the nearest corner in each direction
// along an unbroken run of active pieces.
void RebuildAllLinks();
