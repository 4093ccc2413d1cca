// The count behind a rope split: a half-resolution grid of open squares and
// walls, flooded from both sides of the rope, and the choice of the side (or
// sides) that a fill wave takes.
#pragma once

#include "game/level/GridCell.h"

#include <cstdint>

class RopeSplit
{
public:
    // One beyond the last lattice point in each direction: the squares of the
    // last column and row cover X = 80 and Y = 64.
    static constexpr int kWidth = 2 * kGridColumns + 1;
    static constexpr int kHeight = 2 * kGridRows + 1;
    static constexpr int kCells = kWidth * kHeight;
    // Floods stay inside the lattice's own half cells.
    static constexpr int kFloodWidth = 2 * kGridColumns;
    static constexpr int kFloodHeight = 2 * kGridRows;
    static constexpr int kSmallSide = 32;

    enum HalfValue
    {
        HALF_NOTHING = 0,
        HALF_OPEN = 1,
        HALF_WALL = 2,
        HALF_VISITED = 9,
    };

    // A pipe that is not there (inactive piece).
    static constexpr int kNoPipe = -1;

    int32_t mHalf[kCells];
    int32_t mFloodCount = 0;
    int32_t mSizeA = 0; // side 3: below a row rope, right of a column rope
    int32_t mSizeB = 0; // side 2: above or left
    int32_t mSide[kGridCells]; // per square (gGrid index): 0, 2 or 3
    bool mFillSide3 = false;
    bool mFillSide2 = false;

    RopeSplit();

    // theOpen[i]: square i (gGrid index) is an unfilled field square;
    // thePipeShape[i]: the active pipe's shape, or kNoPipe.
    void BuildHalfGrid(const bool* theOpen, const int* thePipeShape);
    void MarkRope(int theA, int theB, int theColumnRope, int theStart, int theEnd);
    // Floods both sides of the rope and records the sizes.
    void CountSides(int theA, int theB, int theColumnRope, int theStart, int theEnd);
    void FloodSide(int theX, int theY, int theSide);
    // theAllGone: no bug is left and the profile may take both sides.
    void Choose(bool theAllGone);

    int32_t& Half(int theX, int theY) { return mHalf[theX * kHeight + theY]; }
    int32_t HalfAt(int theX, int theY) const;

private:
    void SetHalf(int theX, int theY, int theValue);

    int32_t mStack[kCells];
};
