#include "game/bugs/FlyerGrid.h"

#include <cmath>

#include "game/level/FillObj.h"
#include "game/level/GridCell.h"
#include "game/level/PipeObj.h"

int FlyerCell(float v) { return static_cast<int>(v / 31.0f); }

bool CellHasPipe(int column, int row)
{
    if (!IsOnGrid(column, row))
        return false;
    PipeObj* pipe = CellAt(column, row).pipe;
    return pipe && pipe->IsActive() && pipe->mShape >= PIPE_CORNER && pipe->mShape <= PIPE_VERTICAL;
}

bool CellClaimed(int column, int row)
{
    if (!IsOnGrid(column, row))
        return false;
    FillObj* fill = CellAt(column, row).fill;
    return fill && fill->IsQueued();
}

bool FlyerCellBlocked(int column, int row, bool claimedBlocks)
{
    if (!IsOnGrid(column, row))
        return true;
    return CellHasPipe(column, row) || (claimedBlocks && CellClaimed(column, row));
}

bool FlyerPathBlocked(float x, float y, float angle, int steps)
{
    float dx = std::cos(angle);
    float dy = -std::sin(angle);
    for (int i = 0; i < steps; ++i)
    {
        x += dx;
        y += dy;
        if (FlyerCellBlocked(FlyerCell(x), FlyerCell(y), true))
            return true;
    }
    return false;
}
