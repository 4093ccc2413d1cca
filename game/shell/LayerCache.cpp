#include "game/shell/LayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>

#include "framework/display/D3DScreenLayer.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/services/FloatMatrix3.h"
#include "game/shell/GameApp.h"

namespace
{
// A layer is made for a run of at least this many objects (or a shorter one
// that covers the frame, whose copy is cheaper than drawing it), and made
// again for a longer one only when it grew by as many: making it costs about
// a frame.
constexpr size_t kLeastRun = 32;

void ClearToBlack(Vesk::Graphics* g, int theWidth, int theHeight)
{
    g->SetColor(Vesk::gBlackColor);
    g->FillRectangle(0, 0, theWidth, theHeight);
}

// A longer run is taken into the layer only once it has held this many
// frames in a row: a run that grows and shrinks every other frame (the aim's
// markers above the field) would otherwise cost a rebuild each time.
constexpr int kSettleFrames = 4;

// A changed run is drawn again in one rectangle only while it covers at most
// this share of the frame: beyond it a whole rebuild costs about the same.
constexpr int kMostPatchShare = 2;

// Grows theBox to take in what theState draws, in image pixels with the
// context's translation; false when that cannot be told from the state.
bool AddDrawnBox(const ObjDrawState& theState, float theTranslateX, float theTranslateY, float theBox[4])
{
    if (theState.mExtra != 0)
        return false;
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

// The pixels a box of AddDrawnBox may touch: two pixels of margin cover the
// rasteriser's rounding and smooth sampling's reach past the corners.
Vesk::Rect BoxPixels(const float theBox[4])
{
    int left = (int)std::floor(std::max(theBox[0], -1e6f)) - 2, top = (int)std::floor(std::max(theBox[2], -1e6f)) - 2;
    int right = (int)std::ceil(std::min(theBox[1], 1e6f)) + 2, bottom = (int)std::ceil(std::min(theBox[3], 1e6f)) + 2;
    return Vesk::Rect(left, top, right - left, bottom - top);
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
    mLongerFrames = 0;
}

bool LayerCache::LayerFits(Vesk::Graphics* g, int theWidth, int theHeight)
{
    Vesk::DDInterface* display = gGameApp ? gGameApp->mDisplay : nullptr;
    Vesk::Image* frame = g->mDestImage;
    // Only the frame itself (the 3D screen when the device draws): other
    // targets draw as they always did.
    if (display == nullptr || (display->mIs3D && !Vesk::D3DScreenLayer::OnDevice(display)) || frame == nullptr ||
        frame != display->GetFrameImage())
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

bool LayerCache::Rebuild(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theCount,
                         int theWidth, int theHeight)
{
    mCached.assign(theStates.begin(), theStates.begin() + theCount);
    if (Vesk::D3DScreenLayer::OnDevice(gGameApp->mDisplay))
        return ComposeOnDevice(g, Vesk::Rect(0, 0, mLayer->mWidth, mLayer->mHeight), theCount, theWidth,
                               theHeight);
    Vesk::Graphics layer(*g);
    layer.mDestImage = mLayer;
    ClearToBlack(&layer, theWidth, theHeight);
    DrawRange(&layer, 0, theCount);
    return true;
}

bool LayerCache::ComposeOnDevice(Vesk::Graphics* g, const Vesk::Rect& theRect, int theCount, int theWidth,
                                 int theHeight)
{
    // Drawn on the screen in the frame's own context; a layer the device
    // could not compose is not kept.
    if (Vesk::D3DScreenLayer::Compose(gGameApp->mDisplay, mLayer, theRect, [&]() {
            ClearToBlack(g, theWidth, theHeight);
            DrawRange(g, 0, theCount);
        }))
        return true;
    mCached.clear();
    return false;
}

bool LayerCache::Extend(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theCount)
{
    // On the 3D screen the layer is a copy of the device's drawing: the
    // screen takes the layer and the objects after it, and the layer that.
    if (Vesk::D3DScreenLayer::OnDevice(gGameApp->mDisplay))
    {
        int cached = (int)mCached.size();
        mCached.clear();
        if (!Vesk::D3DScreenLayer::Compose(gGameApp->mDisplay, mLayer, Vesk::Rect(0, 0, mLayer->mWidth, mLayer->mHeight),
                                           [&]() {
                                               CopyLayer(g);
                                               DrawRange(g, cached, theCount);
                                           }))
            return false;
        mCached.assign(theStates.begin(), theStates.begin() + theCount);
        return true;
    }
    // The layer is what drawing the cached run gives; drawing the objects
    // after it on top gives what drawing the longer run would.
    Vesk::Graphics layer(*g);
    layer.mDestImage = mLayer;
    DrawRange(&layer, (int)mCached.size(), theCount);
    mCached.assign(theStates.begin(), theStates.begin() + theCount);
    return true;
}

bool LayerCache::RunWorthALayer(const std::vector<ObjDrawState>& theStates, size_t theFirst, size_t theCount,
                                int theWidth, int theHeight) const
{
    if (theCount >= theFirst + kLeastRun)
        return true;
    int64_t frame = (int64_t)theWidth * theHeight, covered = 0;
    Vesk::Rect bounds = mClip.Intersection(Vesk::Rect(0, 0, mLayer->mWidth, mLayer->mHeight));
    for (size_t i = theFirst; i < theCount && covered < frame; ++i)
    {
        float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
        if (!AddDrawnBox(theStates[i], mTranslateX, mTranslateY, box))
        {
            // A drawing of its own may cover anything: counted as the frame.
            covered += frame;
            continue;
        }
        if (box[0] > box[1])
            continue;
        Vesk::Rect drawn = BoxPixels(box).Intersection(bounds);
        if (drawn.mWidth > 0 && drawn.mHeight > 0)
            covered += (int64_t)drawn.mWidth * drawn.mHeight;
    }
    return covered >= frame;
}

bool LayerCache::Patch(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theWidth,
                       int theHeight)
{
    size_t count = mCached.size(), listed = std::min(theStates.size(), (size_t)std::max(gDrawCount, 0));
    if (count == 0 || listed == 0)
        return false;
    // The layer's objects are followed into this frame's list by serial, in
    // order. A pixel that none of the objects that changed, came, went or
    // changed places touches is covered by the same objects in the same
    // order as before, so only their boxes are drawn again.
    mPlaces.clear();
    for (size_t j = 0; j < listed; ++j)
        mPlaces.emplace(theStates[j].mSerial, j);
    float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
    size_t taken = 0; // the objects of this frame before it are in the new layer
    for (size_t i = 0; i < count; ++i)
    {
        auto place = mPlaces.find(mCached[i].mSerial);
        if (place == mPlaces.end() || place->second < taken || theStates[place->second] != mCached[i])
        {
            if (!AddDrawnBox(mCached[i], mTranslateX, mTranslateY, box))
                return false;
            continue;
        }
        for (size_t j = taken; j < place->second; ++j)
            if (!gDrawList[j]->DrawShowsOnlyItsState() || !AddDrawnBox(theStates[j], mTranslateX, mTranslateY, box))
                return false;
        if (!gDrawList[place->second]->DrawShowsOnlyItsState())
            return false;
        taken = place->second + 1;
    }
    if (taken == 0)
        return false;
    Vesk::Rect dirty;
    if (box[0] <= box[1])
    {
        dirty = BoxPixels(box).Intersection(mClip);
        dirty = dirty.Intersection(Vesk::Rect(0, 0, mLayer->mWidth, mLayer->mHeight));
        if (dirty.mWidth > 0 && dirty.mHeight > 0 &&
            (int64_t)dirty.mWidth * dirty.mHeight * kMostPatchShare > (int64_t)theWidth * theHeight)
            return false;
    }
    if (dirty.mWidth > 0 && dirty.mHeight > 0 && !Redraw(g, dirty, (int)taken, theWidth, theHeight))
        return false;
    mCached.assign(theStates.begin(), theStates.begin() + (long)taken);
    return true;
}

bool LayerCache::KeepPixels(const Vesk::Rect& theRect, std::vector<uint8_t>& theBytes, bool restore)
{
    if (theRect.mWidth < 1 || theRect.mHeight < 1)
        return true;
    if (!mLayer->AcquireSurfaceLock())
        return false;
    const DDSURFACEDESC& desc = mLayer->mSurfaceDesc;
    size_t pixel = desc.ddpfPixelFormat.dwRGBBitCount / 8, row = pixel * (size_t)theRect.mWidth;
    theBytes.resize(row * (size_t)theRect.mHeight);
    for (int y = 0; y < theRect.mHeight; ++y)
    {
        uint8_t* line = (uint8_t*)desc.lpSurface + (size_t)desc.lPitch * (size_t)(theRect.mY + y) +
                        pixel * (size_t)theRect.mX;
        uint8_t* kept = theBytes.data() + row * (size_t)y;
        if (restore)
            memcpy(line, kept, row);
        else
            memcpy(kept, line, row);
    }
    mLayer->ReleaseSurfaceLock();
    return true;
}

bool LayerCache::Redraw(Vesk::Graphics* g, const Vesk::Rect& theRect, int theCount, int theWidth, int theHeight)
{
    if (Vesk::D3DScreenLayer::OnDevice(gGameApp->mDisplay))
        return ComposeOnDevice(g, theRect.Intersection(mClip), theCount, theWidth, theHeight);
    // Pictures leave the last column and row of the clip to the next one:
    // the run is drawn with a clip a pixel wider and taller, and the column
    // and row past theRect, which only those edges make wrong, are put back.
    Vesk::Rect clip = Vesk::Rect(theRect.mX, theRect.mY, theRect.mWidth + 1, theRect.mHeight + 1)
                          .Intersection(mClip)
                          .Intersection(Vesk::Rect(0, 0, mLayer->mWidth, mLayer->mHeight));
    Vesk::Rect column(theRect.mX + theRect.mWidth, clip.mY, clip.mX + clip.mWidth - theRect.mX - theRect.mWidth,
                      clip.mHeight);
    Vesk::Rect row(clip.mX, theRect.mY + theRect.mHeight, clip.mWidth,
                   clip.mY + clip.mHeight - theRect.mY - theRect.mHeight);
    std::vector<uint8_t> columnBytes, rowBytes;
    bool kept = KeepPixels(column, columnBytes, false) && KeepPixels(row, rowBytes, false);
    Vesk::Graphics layer(*g);
    layer.mDestImage = mLayer;
    layer.mClipRect = kept ? clip : mClip;
    ClearToBlack(&layer, theWidth, theHeight);
    DrawRange(&layer, 0, theCount);
    if (kept)
    {
        KeepPixels(column, columnBytes, true);
        KeepPixels(row, rowBytes, true);
    }
    return true;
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
    if (!cached && stable < mCached.size() + kLeastRun)
        cached = Patch(g, theStates, theWidth, theHeight);
    // The layer takes in a longer run when what it adds saves a frame's
    // drawing each frame (as many objects again, or pictures that cover the
    // frame: the main menu's backdrop settles after the fill under it was
    // cached), and only once that has held for a few frames.
    bool longer = cached && stable > mCached.size() &&
                  RunWorthALayer(theStates, mCached.size(), stable, theWidth, theHeight);
    mLongerFrames = longer ? mLongerFrames + 1 : 0;
    size_t from = 0;
    if (cached && (!longer || mLongerFrames < kSettleFrames))
        from = mCached.size();
    else if (cached)
        from = Extend(g, theStates, (int)stable) ? stable : 0;
    else if (stable > 0 && RunWorthALayer(theStates, 0, stable, theWidth, theHeight))
    {
        if (Rebuild(g, theStates, (int)stable, theWidth, theHeight))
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
