// The 40 x 32 lattice of the level: one record per point with its kind, its
// pipe piece, its fill square and the bugs standing on it.
#pragma once

#include <cstdint>

class PipeObj;
class FillObj;
class BugObj;

constexpr int kGridColumns = 40;
constexpr int kGridRows = 32;
constexpr int kGridCells = kGridColumns * kGridRows;
constexpr float kCellSize = 31.0f;

enum CellKind
{
    CELL_INTERIOR = -1,
    CELL_OUTSIDE = 0,
    CELL_CORNER = 1,
    CELL_HORIZONTAL = 2,
    CELL_VERTICAL = 3,
    CELL_SQUARE_INSIDE = 10,
};

enum Heading
{
    HEADING_UP = 0,
    HEADING_RIGHT = 1,
    HEADING_DOWN = 2,
    HEADING_LEFT = 3,
};

struct GridCell
{
    int32_t column;
    int32_t row;
    PipeObj* pipe;
    FillObj* fill;
    int32_t mCellKind;
    BugObj* mFirstBug;
    BugObj* mLastBug;
};

// Column-major: index = column x 32 + row.
extern GridCell gGrid[kGridCells];

inline bool IsOnGrid(int theCol, int theRow)
{
    return theCol >= 0 && theCol < kGridColumns && theRow >= 0 && theRow < kGridRows;
}

inline GridCell& CellAt(int theCol, int theRow) { return gGrid[theCol * kGridRows + theRow]; }

// The point's kind; points off the grid are outside (0).
int GetCellKind(int theCol, int theRow);
// A square is in the field when its point's kind, read unsigned, is above 9.
bool IsSquareInField(int theCol, int theRow);
// The kind without the square-inside flag.
int BaseCellKind(int theCol, int theRow);
