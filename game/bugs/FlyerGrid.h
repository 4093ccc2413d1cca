// The grid tests of the flying bugs: a position lies in cell
// (trunc(x / 31), trunc(y / 31)); a cell off the grid counts as blocked and
// is never read.
#pragma once

int FlyerCell(float v);
// An active piece with a pipe shape; pieces shown without pipe (shape none)
// stay active while the field assembles and do not count.
bool CellHasPipe(int column, int row);
// Taken by a fill wave: the square is no longer in play.
bool CellClaimed(int column, int row);
// Off the grid, a pipe, or (when asked) claimed.
bool FlyerCellBlocked(int column, int row, bool claimedBlocks);
// Whether a walk of unit steps from (x, y) along angle (y grows downwards)
// meets a blocked cell within the given number of steps.
bool FlyerPathBlocked(float x, float y, float angle, int steps);
