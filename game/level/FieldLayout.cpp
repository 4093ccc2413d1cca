#include "game/level/FieldLayout.h"

#include "game/shell/GameRandom.h"

#include <algorithm>
#include <cstring>

namespace
{
uint32_t Draw() { return static_cast<uint32_t>(GameRandom()); }
} // namespace

FieldLayout::FieldLayout()
{
    ClearMask();
    std::memset(mStraightList, 0, sizeof(mStraightList));
    std::memset(mInteriorList, 0, sizeof(mInteriorList));
}

int FieldLayout::PictureIndexFor(int theLevel, int theSectionProgress)
{
    if (theLevel < 5)
        return std::max(theLevel, 0);
    return theSectionProgress != 0 ? kGenerated : -1;
}

void FieldLayout::ResetGrid()
{
    mBorderCount = 0;
    mFillableCount = 0;
    for (int c = 0; c < kGridColumns; ++c)
        for (int r = 0; r < kGridRows; ++r)
        {
            GridCell& aCell = CellAt(c, r);
            aCell.column = c;
            aCell.row = r;
            aCell.mCellKind = CELL_OUTSIDE;
            aCell.mFirstBug = nullptr;
            aCell.mLastBug = nullptr;
        }
}

void FieldLayout::ApplyPicture(const uint32_t* thePixels, int theWidth, int theHeight)
{
    if (thePixels == nullptr)
        return;
    for (int y = 0; y < std::min(theHeight, kGridRows); ++y)
        for (int x = 0; x < std::min(theWidth, kGridColumns); ++x)
            if ((thePixels[y * theWidth + x] >> 8 & 0xFF) > 0)
                CellAt(x, y).mCellKind = CELL_CORNER;
}

void FieldLayout::ClearMask() { std::memset(mMask, 0, sizeof(mMask)); }

int32_t FieldLayout::MaskAt(int theX, int theY) const
{
    if (theX < 0 || theX >= kMaskWidth || theY < 0 || theY >= kMaskHeight)
        return 0;
    return mMask[theX * kMaskHeight + theY];
}

int FieldLayout::PaintMaskRect(int theCX, int theCY, int theHW, int theHH, int theValue)
{
    if (theValue == 3)
    {
        PaintMaskRect(theCX, theCY, theHW + 2, theHH + 2, 1);
        theValue = 0;
    }
    int x0 = theCX - theHW, x1 = theCX + theHW, y0 = theCY - theHH, y1 = theCY + theHH;
    if (x0 >= kMaskWidth || y0 >= kMaskHeight || x1 < 0 || y1 < 0)
        return -1;
    bool aClipped = false;
    if (x0 < 0)
        x0 = 0, aClipped = true;
    if (y0 < 0)
        y0 = 0, aClipped = true;
    if (x1 > kMaskWidth - 1)
        x1 = kMaskWidth - 1, aClipped = true;
    if (y1 > kMaskHeight - 1)
        y1 = kMaskHeight - 1, aClipped = true;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            Mask(x, y) = theValue;
    return aClipped ? 1 : 0;
}

int FieldLayout::MeasureCentreSquare() const
{
    int aWidth = 0;
    for (int c = 0; c <= 15; ++c)
    {
        for (int x = 9 - c; x <= 11 + c; ++x)
            for (int y = 7 - c; y <= 9 + c; ++y)
                if (MaskAt(x, y) == 0)
                    return aWidth;
        aWidth = 3 + 2 * c;
    }
    return aWidth;
}

void FieldLayout::HalfTurnCopy()
{
    for (int j = 0; j <= 9; ++j)
        for (int k = 0; k < kMaskWidth; ++k)
            Mask(kMaskWidth - 1 - k, kMaskHeight - 1 - j) = Mask(k, j);
}

void FieldLayout::ExpandMask()
{
    for (int x = 0; x < kMaskWidth; ++x)
        for (int y = 0; y < kMaskHeight; ++y)
            for (int k = 0; k < 4; ++k)
                CellAt(2 * x + (k & 1), 2 * y + (k >> 1)).mCellKind = Mask(x, y);
}

void FieldLayout::GenerateLayout(int theLevel)
{
    PaintChains();
    HalfTurnCopy();
    AddBars(theLevel);
    AddCentreHole();
    ExpandMask();
}

void FieldLayout::PaintChains()
{
    ClearMask();

    // Each chain steps up by at least one mask row, so it always leaves the mask.
    int x = 10, y = 8;
    int hw = Draw() % 5 + 3;
    int hh = (Draw() & 3) + 3;
    int aResult;
    do
    {
        aResult = PaintMaskRect(x, y, hw, hh, 1);
        x -= 1 + Draw() % static_cast<uint32_t>(hw);
        y -= 1 + Draw() % static_cast<uint32_t>(hh);
        hw = Draw() % 3 + 2;
        hh = (Draw() & 1) + 2;
    } while (aResult == 0);

    x = 11, y = 8;
    hw = (Draw() & 3) + 3;
    hh = Draw() % 3 + 3;
    do
    {
        aResult = PaintMaskRect(x, y, hw, hh, 1);
        x += 2 + Draw() % static_cast<uint32_t>(hw - 1);
        y -= 2 + Draw() % static_cast<uint32_t>(hh - 1);
        hw = Draw() % 3 + 2;
        hh = (Draw() & 1) + 2;
    } while (aResult == 0);
}

void FieldLayout::AddBars(int theLevel)
{
    switch (theLevel % 4)
    {
    case 1:
        PaintMaskRect(10, 8, 11, 1, 1);
        break;
    case 2:
        PaintMaskRect(10, 8, 1, 9, 1);
        break;
    case 3:
        PaintMaskRect(10, 8, 11, 1, 1);
        PaintMaskRect(10, 8, 1, 9, 1);
        break;
    default:
        break;
    }
}

void FieldLayout::AddCentreHole()
{
    int w = MeasureCentreSquare(), h = w;
    if (w >= 9)
    {
        int a = (Draw() % static_cast<uint32_t>(w - w / 2 + 1) + w / 2) / 2;
        int b = (Draw() % static_cast<uint32_t>(h - h / 2 + 1) + h / 2) / 2;
        a = std::max(a, 2);
        b = std::max(b, 2);
        PaintMaskRect(10, 8, a, b, 1);
        PaintMaskRect(10, 8, a - 1, b - 1, 3);
    }
}

void FieldLayout::MarkInteriorCells()
{
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
        {
            if (GetCellKind(c, r) == CELL_OUTSIDE)
                continue;
            bool aAll = true;
            for (int dc = -1; dc <= 1 && aAll; ++dc)
                for (int dr = -1; dr <= 1; ++dr)
                    if ((dc != 0 || dr != 0) && GetCellKind(c + dc, r + dr) == CELL_OUTSIDE)
                    {
                        aAll = false;
                        break;
                    }
            if (aAll)
                CellAt(c, r).mCellKind = CELL_INTERIOR;
        }
}

int FieldLayout::BorderShape(int theCol, int theRow)
{
    bool aUp = GetCellKind(theCol, theRow - 1) > 0;
    bool aDown = GetCellKind(theCol, theRow + 1) > 0;
    bool aRight = GetCellKind(theCol + 1, theRow) > 0;
    bool aLeft = GetCellKind(theCol - 1, theRow) > 0;
    if (aUp && aDown && !aRight && !aLeft)
        return CELL_VERTICAL;
    if (!aUp && !aDown && aRight && aLeft)
        return CELL_HORIZONTAL;
    return CELL_CORNER;
}

void FieldLayout::ClassifyBorderCells()
{
    mStraightCount = 0;
    mInteriorCount = 0;
    mBorderCount = 0;
    mFillableCount = 0;
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
        {
            GridCell& aCell = CellAt(c, r);
            int aKind = aCell.mCellKind;
            if (aKind == CELL_OUTSIDE)
                continue;
            if (aKind < 0)
            {
                mInteriorList[mInteriorCount++] = r * kGridColumns + c;
                ++mFillableCount;
                continue;
            }
            int aShape = BorderShape(c, r);
            bool aInside;
            if (aShape == CELL_CORNER)
                aInside = GetCellKind(c, r + 1) != 0 && GetCellKind(c + 1, r + 1) != 0 && GetCellKind(c + 1, r) != 0;
            else if (aShape == CELL_HORIZONTAL)
                aInside = GetCellKind(c, r + 1) != 0;
            else
                aInside = GetCellKind(c + 1, r) != 0;
            if (aShape != CELL_CORNER)
                mStraightList[mStraightCount++] = r * kGridColumns + c;
            aCell.mCellKind = aShape;
            ++mBorderCount;
            if (aInside)
            {
                aCell.mCellKind += CELL_SQUARE_INSIDE;
                ++mFillableCount;
            }
        }
}

bool FieldLayout::IsClearBlock5(int theCol, int theRow)
{
    if (theCol - 2 < 0 || theRow - 2 < 0 || theCol + 2 > kGridColumns - 1 || theRow + 2 > kGridRows - 1)
        return false;
    for (int dc = -2; dc <= 2; ++dc)
        for (int dr = -2; dr <= 2; ++dr)
            if (GetCellKind(theCol + dc, theRow + dr) == CELL_OUTSIDE)
                return false;
    return true;
}
