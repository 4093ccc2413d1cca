// Where the two pictures of a full-screen flip chain may differ from the
// frame they are copied from, so that a present copies only that into the
// back buffer. After a flip the back buffer holds the frame shown one
// present earlier, plus the cursor drawn on it, so each picture keeps its
// own list: the frame's changes since it was copied, and the squares where
// the cursor was drawn or taken away on it. Whatever changed the frame
// without telling (its write stamp moved otherwise) makes both unknown.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/Rect.h"

namespace Vesk
{
class FlipChainChanges
{
public:
    // Nothing known: the next copies are whole.
    void Forget();
    // The frame, whose stamp was theBefore, changed only inside theRects and
    // now has the stamp theAfter.
    void FrameChanged(uint64_t theBefore, const std::vector<Rect>& theRects, uint64_t theAfter);
    // The cursor was drawn or taken away over theSquare of the primary or of
    // the back buffer.
    void CursorOnPrimary(const Rect& theSquare) { Add(mPrimary, theSquare); }
    void CursorOnBack(const Rect& theSquare) { Add(mBack, theSquare); }
    // The rectangles of theFrame (its stamp theStamp) to copy into the back
    // buffer so that it holds the frame; false when it is to be copied whole.
    bool BackRects(uint64_t theStamp, const Rect& theFrame, std::vector<Rect>& theRects);
    // The back buffer now holds the frame of stamp theStamp, copied whole or
    // through BackRects; theCopied false when a copy failed.
    void BackCopied(uint64_t theStamp, bool theCopied);
    // The flip swapped the pictures; theFlipped false when it failed.
    void Flipped(bool theFlipped);

private:
    struct Picture
    {
        bool mKnown = false;
        std::vector<Rect> mRects; // where it may differ from the frame
        int64_t mArea = 0;
    };
    static void Add(Picture& thePicture, const Rect& theRect);

    Picture mPrimary;
    Picture mBack;
    uint64_t mStamp = 0; // the frame's stamp the lists reach to
    std::vector<uint8_t> mTiles; // the changes merged: 1 marked, 2 taken into a rectangle
};
}
