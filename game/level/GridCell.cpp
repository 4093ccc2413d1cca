#include "game/level/GridCell.h"

GridCell gGrid[kGridCells];

int GetCellKind(int theCol, int theRow)
{
    return IsOnGrid(theCol, theRow) ? CellAt(theCol, theRow).mCellKind : CELL_OUTSIDE;
}

bool IsSquareInField(int theCol, int theRow)
{
    return static_cast<uint32_t>(GetCellKind(theCol, theRow)) > 9;
}

int BaseCellKind(int theCol, int theRow)
{
    int aKind = GetCellKind(theCol, theRow);
    return aKind >= CELL_SQUARE_INSIDE ? aKind - CELL_SQUARE_INSIDE : aKind;
}
