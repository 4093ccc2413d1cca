#include "game/shell/FrameDamage.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Graphics.h"
#include "framework/services/FloatMatrix3.h"
#include "game/shell/Anim.h"

namespace
{
// Two rectangles are drawn as one when that covers at most this many
// pixels that neither covers: each rectangle walks the objects again.
constexpr int64_t kMostWaste = 2048;
// More rectangles than this are merged where they waste least.
constexpr size_t kMostRects = 16;
// The boxes before the pairwise merge are joined with the last few kept
// before them in reading order: a row or column of boxes, or a cloud of
// them, becomes a few rectangles in one pass.
constexpr size_t kJoinWindow = 8;

int64_t AreaOf(const Vesk::Rect& theRect)
{
    return theRect.mWidth > 0 && theRect.mHeight > 0 ? (int64_t)theRect.mWidth * theRect.mHeight : 0;
}

// The pixels the union of a and b covers that neither does.
int64_t Waste(const Vesk::Rect& a, const Vesk::Rect& b)
{
    return AreaOf(FrameDamage::Union(a, b)) - AreaOf(a) - AreaOf(b) + AreaOf(a.Intersection(b));
}
} // namespace

namespace
{
// Grows theBox to take in what theState's drawing of its own adds to the
// strip; false when that cannot be told.
bool AddExtraBox(const ObjDrawState& theState, float theTranslateX, float theTranslateY, float theBox[4])
{
    if (theState.mExtra == 0)
        return true;
    if (!theState.mExtraBoxKnown)
        return false;
    const float* extra = theState.mExtraBox;
    if (extra[0] <= extra[1] && extra[2] <= extra[3])
    {
        theBox[0] = std::min(theBox[0], extra[0] + theTranslateX);
        theBox[1] = std::max(theBox[1], extra[1] + theTranslateX);
        theBox[2] = std::min(theBox[2], extra[2] + theTranslateY);
        theBox[3] = std::max(theBox[3], extra[3] + theTranslateY);
    }
    return true;
}

// Grows theBox to take in theState's strip picture.
bool AddStripBox(const ObjDrawState& theState, float theTranslateX, float theTranslateY, float theBox[4])
{
    // No picture, or a tint of alpha 0, draws nothing (as ObjBase::DrawStrip
    // and Graphics::DrawImageTransformed decide).
    if (theState.mPicture == nullptr || theState.mColour[3] <= 0)
        return true;
    const float* p = theState.mParams;
    int width = (int)(theState.mFrameRect[2] + p[7]), height = (int)(theState.mFrameRect[3] + p[8]);
    if (width < 1 || height < 1)
        return true;
    Vesk::PlaneTransform transform;
    transform.ScaleBy(p[2], p[3]);
    transform.MoveBy(p[4], p[5]);
    transform.RotateBy(p[6]);
    float box[4];
    Vesk::Rect source(theState.mFrameRect[0], theState.mFrameRect[1], width, height);
    if (!Vesk::Graphics::TransformedCorners(transform, source, p[0] + theTranslateX, p[1] + theTranslateY, box))
        return false;
    theBox[0] = std::min(theBox[0], box[0]);
    theBox[1] = std::max(theBox[1], box[1]);
    theBox[2] = std::min(theBox[2], box[2]);
    theBox[3] = std::max(theBox[3], box[3]);
    return true;
}
} // namespace

bool FrameDamage::AddDrawnBox(const ObjDrawState& theState, float theTranslateX, float theTranslateY,
                              float theBox[4])
{
    return AddExtraBox(theState, theTranslateX, theTranslateY, theBox) &&
           AddStripBox(theState, theTranslateX, theTranslateY, theBox);
}

Vesk::Rect FrameDamage::Union(const Vesk::Rect& a, const Vesk::Rect& b)
{
    int left = std::min(a.mX, b.mX), top = std::min(a.mY, b.mY);
    int right = std::max(a.mX + a.mWidth, b.mX + b.mWidth), bottom = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Vesk::Rect(left, top, right - left, bottom - top);
}

Vesk::Rect FrameDamage::BoxPixels(const float theBox[4])
{
    // Two pixels of margin cover the rasteriser's rounding and smooth
    // sampling's reach past the corners.
    int left = (int)std::floor(std::max(theBox[0], -1e6f)) - 2, top = (int)std::floor(std::max(theBox[2], -1e6f)) - 2;
    int right = (int)std::ceil(std::min(theBox[1], 1e6f)) + 2, bottom = (int)std::ceil(std::min(theBox[3], 1e6f)) + 2;
    return Vesk::Rect(left, top, right - left, bottom - top);
}

bool FrameDamage::Box(const ObjDrawState& theState, Vesk::Rect& theBox, bool* theCutExactly) const
{
    float strip[4] = {1e30f, -1e30f, 1e30f, -1e30f};
    if (!AddStripBox(theState, mTranslateX, mTranslateY, strip))
        return false;
    float box[4] = {strip[0], strip[1], strip[2], strip[3]};
    if (!AddExtraBox(theState, mTranslateX, mTranslateY, box))
        return false;
    theBox = box[0] <= box[1] ? BoxPixels(box).Intersection(mBounds) : Vesk::Rect();
    if (theCutExactly != nullptr)
    {
        // The fills of a drawing of its own are cut exactly; a strip picture
        // when pictures are, or when its corners are on whole pixels, one
        // pixel a texel, not turned.
        const float* p = theState.mParams;
        int width = (int)(theState.mFrameRect[2] + p[7]), height = (int)(theState.mFrameRect[3] + p[8]);
        bool stripExact = strip[0] > strip[1] || mPicturesCutExactly ||
                          (p[2] == 1 && p[3] == 1 && p[6] == 0 && strip[0] == std::floor(strip[0]) &&
                           strip[2] == std::floor(strip[2]) && strip[1] - strip[0] == (float)width &&
                           strip[3] - strip[2] == (float)height);
        *theCutExactly = box[0] <= box[1] && stripExact;
    }
    return true;
}

void FrameDamage::Add(const Vesk::Rect& theRect)
{
    Vesk::Rect rect = theRect.Intersection(mBounds);
    if (AreaOf(rect) > 0)
        mRects.push_back(rect);
}

bool FrameDamage::Find(const std::vector<ObjDrawState>& theLast, const std::vector<ObjDrawState>& theStates,
                       int theCount, float theTranslateX, float theTranslateY, const Vesk::Rect& theBounds,
                       int theBoxesFrom)
{
    mTranslateX = theTranslateX;
    mTranslateY = theTranslateY;
    mBounds = theBounds;
    mRects.clear();
    int count = std::min({theCount, (int)theStates.size(), std::max(gDrawCount, 0)});
    mOldPlaces.Reset(theLast.size());
    for (size_t i = 0; i < theLast.size(); ++i)
        mOldPlaces.Add(theLast[i].mSerial, (int)i);
    mSeen.assign(theLast.size(), 0);
    mBoxes.resize((size_t)count);
    mCutExactly.assign((size_t)count, 0);
    // An object kept as it was stays in the old order: the old places of the
    // kept objects only grow along the new list.
    int lastKept = -1;
    for (int j = 0; j < count; ++j)
    {
        const ObjDrawState& state = theStates[(size_t)j];
        Vesk::Rect& box = mBoxes[(size_t)j];
        int place = mOldPlaces.Find(state.mSerial);
        if (place >= 0)
            mSeen[(size_t)place] = 1;
        bool kept = place > lastKept && theLast[(size_t)place] == state;
        // A drawing of its own that shows more than its state cannot be
        // followed once it draws at all; a strip whose picture was given up
        // is read again by drawing it, which only a whole frame does.
        const ObjBase* obj = gDrawList[j];
        if ((!obj->DrawShowsOnlyItsState() && state.mExtra != 0) || obj->DrawReloadsItsPicture())
            return false;
        if (kept && j < theBoxesFrom)
        {
            lastKept = place;
            box = Vesk::Rect();
            continue;
        }
        bool exact = false;
        bool known = Box(state, box, &exact);
        mCutExactly[(size_t)j] = exact;
        if (kept)
        {
            lastKept = place;
            // An unchanged drawing of its own may cover any damaged pixel.
            if (!known)
                box = mBounds;
            continue;
        }
        if (!known || mRects.size() > mMostBoxes)
            return false;
        Add(box);
        if (place >= 0)
        {
            Vesk::Rect oldBox;
            if (!Box(theLast[(size_t)place], oldBox))
                return false;
            Add(oldBox);
        }
    }
    if (mRects.size() > mMostBoxes)
        return false;
    for (size_t i = 0; i < theLast.size(); ++i)
        if (!mSeen[i])
        {
            Vesk::Rect oldBox;
            if (!Box(theLast[i], oldBox))
                return false;
            Add(oldBox);
        }
    if (mRects.size() > mMostBoxes)
        return false;
    Merge();
    return true;
}

void FrameDamage::Join()
{
    std::sort(mRects.begin(), mRects.end(), [](const Vesk::Rect& a, const Vesk::Rect& b) {
        return a.mY != b.mY ? a.mY < b.mY : a.mX < b.mX;
    });
    size_t kept = 0;
    for (size_t i = 0; i < mRects.size(); ++i)
    {
        size_t into = kept;
        for (size_t k = kept; k > 0 && kept - k < kJoinWindow; --k)
            if (Waste(mRects[k - 1], mRects[i]) <= kMostWaste)
            {
                into = k - 1;
                break;
            }
        if (into < kept)
            mRects[into] = Union(mRects[into], mRects[i]);
        else
            mRects[kept++] = mRects[i];
    }
    mRects.resize(kept);
}

void FrameDamage::Merge()
{
    if (mRects.size() > kMostRects)
        Join();
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t i = 0; i < mRects.size(); ++i)
            for (size_t j = i + 1; j < mRects.size(); ++j)
                if (Waste(mRects[i], mRects[j]) <= kMostWaste)
                {
                    mRects[i] = Union(mRects[i], mRects[j]);
                    mRects[j] = mRects.back();
                    mRects.pop_back();
                    merged = true;
                    j = i;
                }
    }
    while (mRects.size() > kMostRects)
    {
        size_t bestI = 0, bestJ = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < mRects.size(); ++i)
            for (size_t j = i + 1; j < mRects.size(); ++j)
            {
                int64_t waste = Waste(mRects[i], mRects[j]);
                if (waste < best)
                {
                    best = waste;
                    bestI = i;
                    bestJ = j;
                }
            }
        mRects[bestI] = Union(mRects[bestI], mRects[bestJ]);
        mRects[bestJ] = mRects.back();
        mRects.pop_back();
    }
}

void FrameDamage::Close(int theFirst)
{
    auto Inside = [](const Vesk::Rect& theBox, const Vesk::Rect& theRect) {
        return theBox.mX >= theRect.mX && theBox.mY >= theRect.mY &&
               theBox.mX + theBox.mWidth <= theRect.mX + theRect.mWidth &&
               theBox.mY + theBox.mHeight <= theRect.mY + theRect.mHeight;
    };
    // Rectangles may overlap: each is drawn whole and exact, so one drawn
    // after another leaves the other's pixels as they should be.
    for (bool merged = true; merged;)
    {
        for (Vesk::Rect& rect : mRects)
            for (bool grown = true; grown;)
            {
                grown = false;
                for (size_t i = (size_t)std::max(theFirst, 0); i < mBoxes.size(); ++i)
                    if (!mCutExactly[i] && AreaOf(mBoxes[i].Intersection(rect)) > 0 && !Inside(mBoxes[i], rect))
                    {
                        rect = Union(rect, mBoxes[i]);
                        grown = true;
                    }
            }
        for (size_t i = 0; i < mRects.size(); ++i)
            for (size_t j = 0; j < mRects.size(); ++j)
                if (i != j && Inside(mRects[j], mRects[i]))
                {
                    mRects[j] = mRects.back();
                    mRects.pop_back();
                    i = (size_t)-1;
                    break;
                }
        size_t count = mRects.size();
        Merge();
        merged = mRects.size() != count;
    }
}

void FrameDamage::CloseOver(const std::vector<Vesk::Rect>& theRects, const std::vector<ObjDrawState>& theStates,
                            int theCount, float theTranslateX, float theTranslateY, const Vesk::Rect& theBounds)
{
    mTranslateX = theTranslateX;
    mTranslateY = theTranslateY;
    mBounds = theBounds;
    mRects.clear();
    int count = std::min(theCount, (int)theStates.size());
    mBoxes.resize((size_t)std::max(count, 0));
    mCutExactly.assign(mBoxes.size(), 0);
    for (size_t j = 0; j < mBoxes.size(); ++j)
    {
        bool exact = false;
        if (!Box(theStates[j], mBoxes[j], &exact))
        {
            Add(theBounds);
            return;
        }
        mCutExactly[j] = exact;
    }
    for (const Vesk::Rect& rect : theRects)
        Add(rect);
    Merge();
    Close(0);
}

int64_t FrameDamage::Area() const
{
    int64_t area = 0;
    for (const Vesk::Rect& rect : mRects)
        area += AreaOf(rect);
    return area;
}
