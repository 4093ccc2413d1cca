#include "game/level/RopeSplit.h"

#include "game/level/PipeShape.h"

#include <cstring>

RopeSplit::RopeSplit()
{
    std::memset(mHalf, 0, sizeof(mHalf));
    std::memset(mSide, 0, sizeof(mSide));
}

int32_t RopeSplit::HalfAt(int theX, int theY) const
{
    if (theX < 0 || theX >= kWidth || theY < 0 || theY >= kHeight)
        return HALF_NOTHING;
    return mHalf[theX * kHeight + theY];
}

void RopeSplit::SetHalf(int theX, int theY, int theValue)
{
    if (theX >= 0 && theX < kWidth && theY >= 0 && theY < kHeight)
        mHalf[theX * kHeight + theY] = theValue;
}

void RopeSplit::BuildHalfGrid(const bool* theOpen, const int* thePipeShape)
{
    std::memset(mHalf, 0, sizeof(mHalf));
    auto aShape = [thePipeShape](int c, int r) {
        return IsOnGrid(c, r) ? thePipeShape[c * kGridRows + r] : kNoPipe;
    };
    // Row-major, so a wall mark always overwrites an open mark written before it.
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
        {
            int i = c * kGridRows + r;
            mSide[i] = 0;
            if (theOpen[i])
            {
                SetHalf(2 * c + 1, 2 * r + 1, HALF_OPEN);
                SetHalf(2 * c + 2, 2 * r + 1, HALF_OPEN);
                SetHalf(2 * c + 1, 2 * r + 2, HALF_OPEN);
                SetHalf(2 * c + 2, 2 * r + 2, HALF_OPEN);
            }
            int aPipe = thePipeShape[i];
            if (aPipe == kNoPipe)
                continue;
            SetHalf(2 * c, 2 * r, HALF_WALL);
            if (aPipe == PIPE_VERTICAL)
                SetHalf(2 * c, 2 * r + 1, HALF_WALL);
            else if (aPipe == PIPE_HORIZONTAL)
                SetHalf(2 * c + 1, 2 * r, HALF_WALL);
            else if (aPipe == PIPE_CORNER)
            {
                int aUp = aShape(c, r - 1), aDown = aShape(c, r + 1);
                int aRight = aShape(c + 1, r), aLeft = aShape(c - 1, r);
                if (aUp != kNoPipe && aUp != PIPE_HORIZONTAL)
                    SetHalf(2 * c, 2 * r - 1, HALF_WALL);
                if (aDown != kNoPipe && aDown != PIPE_HORIZONTAL)
                    SetHalf(2 * c, 2 * r + 1, HALF_WALL);
                if (aRight != kNoPipe && aRight != PIPE_VERTICAL)
                    SetHalf(2 * c + 1, 2 * r, HALF_WALL);
                if (aLeft != kNoPipe && aLeft != PIPE_VERTICAL)
                    SetHalf(2 * c - 1, 2 * r, HALF_WALL);
            }
        }
}

void RopeSplit::MarkRope(int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    for (int k = theStart; k <= theEnd; ++k)
    {
        if (theColumnRope)
        {
            SetHalf(2 * theA, 2 * k, HALF_WALL);
            SetHalf(2 * theA, 2 * k + 1, HALF_WALL);
        }
        else
        {
            SetHalf(2 * k, 2 * theB, HALF_WALL);
            SetHalf(2 * k + 1, 2 * theB, HALF_WALL);
        }
    }
}

void RopeSplit::FloodSide(int theX, int theY, int theSide)
{
    // An explicit stack: a cell is marked when pushed, so each enters once
    // and the stack never holds more than the grid.
    auto aPush = [this, theSide](int x, int y, int& theTop) {
        if (x < 0 || x >= kFloodWidth || y < 0 || y >= kFloodHeight || Half(x, y) != HALF_OPEN)
            return;
        Half(x, y) = HALF_VISITED;
        ++mFloodCount;
        int aCol = (x - 1) / 2, aRow = (y - 1) / 2;
        if (aCol >= 0 && aRow >= 0 && aCol < kGridColumns && aRow < kGridRows)
            mSide[aCol * kGridRows + aRow] = theSide;
        mStack[theTop++] = x * kHeight + y;
    };
    int aTop = 0;
    aPush(theX, theY, aTop);
    while (aTop > 0)
    {
        int aCell = mStack[--aTop];
        int x = aCell / kHeight, y = aCell % kHeight;
        aPush(x + 1, y, aTop);
        aPush(x - 1, y, aTop);
        aPush(x, y + 1, aTop);
        aPush(x, y - 1, aTop);
    }
}

void RopeSplit::CountSides(int theA, int theB, int theColumnRope, int theStart, int theEnd)
{
    mFloodCount = 0;
    for (int k = theStart; k <= theEnd; ++k)
        if (theColumnRope)
            FloodSide(2 * theA + 1, 2 * k, 3);
        else
            FloodSide(2 * k, 2 * theB + 1, 3);
    mSizeA = mFloodCount + (theEnd - theStart + 1);
    mFloodCount = 0;
    for (int k = theStart; k <= theEnd; ++k)
        if (theColumnRope)
            FloodSide(2 * theA - 1, 2 * k, 2);
        else
            FloodSide(2 * k, 2 * theB - 1, 2);
    mSizeB = mFloodCount;
}

void RopeSplit::Choose(bool theAllGone)
{
    mFillSide3 = false;
    mFillSide2 = false;
    if (mSizeA >= 1 && mSizeB >= 1)
    {
        if (mSizeA < mSizeB)
            mFillSide3 = true;
        else
            mFillSide2 = true;
        if (mSizeA <= kSmallSide && mSizeB <= kSmallSide)
            mFillSide3 = mFillSide2 = true;
    }
    if (theAllGone)
        mFillSide3 = mFillSide2 = true;
}
