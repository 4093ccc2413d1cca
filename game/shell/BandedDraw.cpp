#include "game/shell/BandedDraw.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/shell/FrameDamage.h"

namespace
{
// Whether theObj's drawing is what its state tells and reaches only its box.
bool CutsAtBands(const ObjBase* theObj, const ObjDrawState& theState, float theTranslateX,
                 float theTranslateY, float theBox[4])
{
    if (!theObj->DrawShowsOnlyItsState())
        return false;
    // A strip whose picture was given up is read again by drawing it: its
    // state shows no picture.
    if (theObj->DrawReloadsItsPicture())
        return false;
    return FrameDamage::AddDrawnBox(theState, theTranslateX, theTranslateY, theBox);
}
} // namespace

int BandedDraw::Draw(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theFrom, int theCount,
                     const std::function<void(Vesk::Graphics*)>& theGround, int theBandRows)
{
    int count = std::min({theCount, (int)theStates.size(), gDrawCount});
    Vesk::Rect bounds =
        g->mClipRect.Intersection(Vesk::Rect(0, 0, g->mDestImage->mWidth, g->mDestImage->mHeight));
    int rows = theBandRows > 0 ? theBandRows : kBandRows;
    // The run that can be cut: the objects from theFrom up to the first that
    // cannot.
    mTop.clear();
    mBottom.clear();
    int cut = theFrom;
    int64_t covered = 0;
    if (bounds.mWidth > 0 && bounds.mHeight > rows)
        for (; cut < count; ++cut)
        {
            float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
            if (!CutsAtBands(gDrawList[cut], theStates[(size_t)cut], g->mTranslateX, g->mTranslateY, box))
                break;
            Vesk::Rect pixels =
                box[0] <= box[1] ? FrameDamage::BoxPixels(box).Intersection(bounds) : Vesk::Rect();
            bool shows = pixels.mWidth > 0 && pixels.mHeight > 0;
            mTop.push_back(shows ? pixels.mY : 0);
            mBottom.push_back(shows ? pixels.mY + pixels.mHeight : 0);
            covered += shows ? (int64_t)pixels.mWidth * pixels.mHeight : 0;
        }
    if (theBandRows <= 0 && covered < (int64_t)kLeastCover * bounds.mWidth * bounds.mHeight)
        cut = theFrom;
    if (cut == theFrom)
    {
        theGround(g);
        for (int i = theFrom; i < count && i < gDrawCount; ++i)
            gDrawList[i]->Draw(g);
        return 0;
    }
    Vesk::Graphics band(*g);
    band.mWholeClipRect =
        g->mWholeClipRect.mWidth > 0 && g->mWholeClipRect.mHeight > 0 ? g->mWholeClipRect : bounds;
    for (int top = bounds.mY; top < bounds.mY + bounds.mHeight; top += rows)
    {
        int bottom = std::min(top + rows, bounds.mY + bounds.mHeight);
        band.mClipRect = Vesk::Rect(bounds.mX, top, bounds.mWidth, bottom - top);
        theGround(&band);
        // A destructor run by a callback empties the list, and the walk ends.
        for (int i = theFrom; i < cut && i < gDrawCount; ++i)
        {
            size_t k = (size_t)(i - theFrom);
            if (mTop[k] < bottom && mBottom[k] > top)
                gDrawList[i]->Draw(&band);
        }
    }
    for (int i = cut; i < count && i < gDrawCount; ++i)
        gDrawList[i]->Draw(g);
    return cut - theFrom;
}
