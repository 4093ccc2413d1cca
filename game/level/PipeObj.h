// Thin entry point until `PipeObj` lands: what the game widget's loading
// steps call, a piece's lattice point and its links to the next corners.
#pragma once

#include <cstdint>

#include "game/shell/ObjBase.h"

class PipeObj : public ObjBase
{
public:
    int32_t mColumn = 0;
    int32_t mRow = 0;
    PipeObj* mLinks[4] = {};

    static void LoadImages();
};
