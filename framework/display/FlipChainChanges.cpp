#include "framework/display/FlipChainChanges.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Vesk
{
namespace
{
// Past this many rectangles, or half the frame's area, a whole copy costs
// about the same and the list is given up.
constexpr size_t kMostRects = 256;
// The side of the tiles the changes are merged on, in pixels.
constexpr int kTile = 16;
}

void FlipChainChanges::Forget()
{
    mPrimary = Picture();
    mBack = Picture();
}

void FlipChainChanges::Add(Picture& thePicture, const Rect& theRect)
{
    if (!thePicture.mKnown || theRect.mWidth <= 0 || theRect.mHeight <= 0)
        return;
    if (thePicture.mRects.size() >= kMostRects)
    {
        thePicture = Picture();
        return;
    }
    thePicture.mRects.push_back(theRect);
    thePicture.mArea += static_cast<int64_t>(theRect.mWidth) * theRect.mHeight;
}

void FlipChainChanges::FrameChanged(uint64_t theBefore, const std::vector<Rect>& theRects, uint64_t theAfter)
{
    if (theBefore != mStamp)
        Forget();
    mStamp = theAfter;
    for (const Rect& aRect : theRects)
    {
        Add(mPrimary, aRect);
        Add(mBack, aRect);
    }
}

bool FlipChainChanges::BackRects(uint64_t theStamp, const Rect& theFrame, std::vector<Rect>& theRects)
{
    if (theStamp != mStamp)
        Forget();
    mStamp = theStamp;
    theRects.clear();
    if (!mBack.mKnown || mBack.mArea * 2 > static_cast<int64_t>(theFrame.mWidth) * theFrame.mHeight)
        return false;
    // The two frames' changes mostly overlap (what moves each frame): the
    // rectangles are merged on a grid of tiles, so each pixel is copied once.
    int aColumns = (theFrame.mWidth + kTile - 1) / kTile, aRows = (theFrame.mHeight + kTile - 1) / kTile;
    mTiles.assign(static_cast<size_t>(aColumns) * aRows, 0);
    for (const Rect& aRect : mBack.mRects)
    {
        Rect aCut = aRect.Intersection(theFrame);
        if (aCut.mWidth < 1 || aCut.mHeight < 1)
            continue;
        int aLeft = (aCut.mX - theFrame.mX) / kTile, aRight = (aCut.mX - theFrame.mX + aCut.mWidth - 1) / kTile;
        int aTop = (aCut.mY - theFrame.mY) / kTile, aBottom = (aCut.mY - theFrame.mY + aCut.mHeight - 1) / kTile;
        for (int y = aTop; y <= aBottom; ++y)
            std::fill(mTiles.begin() + y * aColumns + aLeft, mTiles.begin() + y * aColumns + aRight + 1, 1);
    }
    // Each run of tiles in a row of tiles is a rectangle, grown down over
    // the rows below that have the same run.
    for (int y = 0; y < aRows; ++y)
        for (int x = 0; x < aColumns;)
        {
            if (mTiles[static_cast<size_t>(y) * aColumns + x] != 1)
            {
                ++x;
                continue;
            }
            int anEnd = x;
            while (anEnd < aColumns && mTiles[static_cast<size_t>(y) * aColumns + anEnd] == 1)
                ++anEnd;
            auto SameRun = [&](int theRow) {
                const uint8_t* aRow = &mTiles[static_cast<size_t>(theRow) * aColumns];
                return std::all_of(aRow + x, aRow + anEnd, [](uint8_t t) { return t == 1; }) &&
                       (x == 0 || aRow[x - 1] != 1) && (anEnd == aColumns || aRow[anEnd] != 1);
            };
            int aBelow = y + 1;
            while (aBelow < aRows && SameRun(aBelow))
            {
                std::fill(mTiles.begin() + aBelow * aColumns + x, mTiles.begin() + aBelow * aColumns + anEnd, 2);
                ++aBelow;
            }
            Rect aTiles(theFrame.mX + x * kTile, theFrame.mY + y * kTile, (anEnd - x) * kTile, (aBelow - y) * kTile);
            theRects.push_back(aTiles.Intersection(theFrame));
            x = anEnd;
        }
    return true;
}

void FlipChainChanges::BackCopied(uint64_t theStamp, bool theCopied)
{
    if (!theCopied)
    {
        Forget();
        return;
    }
    mStamp = theStamp;
    mBack = Picture();
    mBack.mKnown = true;
}

void FlipChainChanges::Flipped(bool theFlipped)
{
    if (!theFlipped)
    {
        Forget();
        return;
    }
    std::swap(mPrimary, mBack);
}
}
