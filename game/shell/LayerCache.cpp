#include "game/shell/LayerCache.h"

#include <algorithm>

#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/GameApp.h"

namespace
{
// A layer is made for a run of at least this many objects, and made again
// for a longer one only when it grew by as many: making it costs about a
// frame.
constexpr size_t kLeastRun = 32;

void ClearToBlack(Vesk::Graphics* g, int theWidth, int theHeight)
{
    g->SetColor(Vesk::gBlackColor);
    g->FillRectangle(0, 0, theWidth, theHeight);
}

// Draws gDrawList[theFirst, theEnd); a destructor run by a callback empties
// the list, and the walk then ends.
void DrawRange(Vesk::Graphics* g, int theFirst, int theEnd)
{
    for (int i = theFirst; i < theEnd && i < gDrawCount; ++i)
        gDrawList[i]->Draw(g);
}
} // namespace

LayerCache::~LayerCache()
{
    delete mLayer;
}

void LayerCache::Reset()
{
    delete mLayer;
    mLayer = nullptr;
    mFrame = nullptr;
    mCached.clear();
    mLast.clear();
}

bool LayerCache::LayerFits(Vesk::Graphics* g, int theWidth, int theHeight)
{
    Vesk::DDInterface* display = gGameApp ? gGameApp->mDisplay : nullptr;
    Vesk::Image* frame = g->mDestImage;
    // Only the software frame itself: the 3D screen and other targets draw
    // as they always did.
    if (display == nullptr || display->mIs3D || frame == nullptr || frame != display->GetFrameImage())
    {
        Reset();
        return false;
    }
    if (mLayer != nullptr && mFrame == frame && mWidth == theWidth && mHeight == theHeight &&
        mLayer->mWidth == frame->mWidth && mLayer->mHeight == frame->mHeight && mTranslateX == g->mTranslateX &&
        mTranslateY == g->mTranslateY && mClip == g->mClipRect)
        return true;
    Reset();
    mLayer = display->CreateFrameLayer();
    if (mLayer == nullptr)
        return false;
    mFrame = frame;
    mWidth = theWidth;
    mHeight = theHeight;
    mTranslateX = g->mTranslateX;
    mTranslateY = g->mTranslateY;
    mClip = g->mClipRect;
    return true;
}

void LayerCache::Rebuild(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theCount,
                         int theWidth, int theHeight)
{
    Vesk::Graphics layer(*g);
    layer.mDestImage = mLayer;
    ClearToBlack(&layer, theWidth, theHeight);
    DrawRange(&layer, 0, theCount);
    mCached.assign(theStates.begin(), theStates.begin() + theCount);
}

void LayerCache::CopyLayer(Vesk::Graphics* g)
{
    // An opaque picture in the frame's own layout: a plain copy. The context
    // is left as the black clear leaves it.
    bool tint = g->GetTintImages();
    int mode = g->GetDrawMode();
    g->SetTintImages(false);
    g->SetDrawMode(Vesk::DRAW_MODE_NORMAL);
    g->DrawImageAt(mLayer, 0, 0);
    g->SetTintImages(tint);
    g->SetDrawMode(mode);
    g->SetColor(Vesk::gBlackColor);
}

void LayerCache::Draw(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theWidth, int theHeight)
{
    int count = std::min<int>(gDrawCount, (int)theStates.size());
    if (!LayerFits(g, theWidth, theHeight))
    {
        ClearToBlack(g, theWidth, theHeight);
        DrawRange(g, 0, count);
        return;
    }
    // The leading run of plain objects as they were in the last frame.
    size_t stable = 0;
    while (stable < (size_t)count && stable < mLast.size() && gDrawList[stable]->DrawShowsOnlyItsState() &&
           theStates[stable] == mLast[stable])
        ++stable;
    bool cached = !mCached.empty() && mCached.size() <= (size_t)count &&
                  std::equal(mCached.begin(), mCached.end(), theStates.begin());
    size_t from = 0;
    if (cached && stable < mCached.size() + kLeastRun)
        from = mCached.size();
    else if (stable >= kLeastRun)
    {
        Rebuild(g, theStates, (int)stable, theWidth, theHeight);
        from = stable;
    }
    else
        mCached.clear();
    if (from > 0)
        CopyLayer(g);
    else
        ClearToBlack(g, theWidth, theHeight);
    DrawRange(g, (int)from, count);
    mLast = theStates;
}
