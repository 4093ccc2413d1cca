#include "game/shell/LayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <functional>

#include "framework/display/D3DScreenLayer.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "game/shell/FrameDamage.h"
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

// A changed run is drawn again in its rectangles only while they cover at
// most this share of the frame: beyond it a whole rebuild costs about the
// same.
constexpr int kMostPatchShare = 2;

// The kept frame is drawn again only where it is damaged while that covers
// at most this share of the frame: past it, drawing the rectangles and
// copying the kept frame cost about what drawing the frame whole does. In
// software a level's frame, whose objects above the layer cover most of it
// again, is still cheaper by its damage at a third of the frame; the 3D
// device's rectangles each cost a compose of their own.
constexpr int kMostDamageShare = 2;
constexpr int kMostDamageShareOnDevice = 4;
// Past this many changed boxes the frame is drawn whole. On the 3D screen
// each rectangle of a patch or of the damage is a compose of its own, which
// draws every object touching it: there fewer, and past as many the patch
// is one rectangle around them all.
constexpr size_t kMostBoxes = 2048;
constexpr size_t kMostBoxesOnDevice = 256;
constexpr size_t kMostPatchRectsOnDevice = 64;

} // namespace

void LayerCache::DrawRange(Vesk::Graphics* g, int theFirst, int theEnd)
{
    for (int i = theFirst; i < theEnd && i < gDrawCount; ++i, ++mDrawn)
        gDrawList[i]->Draw(g);
}

LayerCache::~LayerCache()
{
    delete mLayer;
    delete mUnder;
    delete mComposed;
}

void LayerCache::Reset()
{
    delete mLayer;
    mLayer = nullptr;
    delete mUnder;
    mUnder = nullptr;
    mUnderStates.clear();
    mUnderTried = false;
    delete mComposed;
    mComposed = nullptr;
    mComposedValid = false;
    mFrameStamp = 0;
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
    mUnderTried = false;
    // A layer drawn afresh may differ from the last one wherever a patch cut
    // through an object.
    mLayerRedrawn.assign(1, Vesk::Rect(0, 0, mLayer->mWidth, mLayer->mHeight));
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
                                               CopyImage(g, mLayer);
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
    Vesk::Rect bounds = Bounds();
    for (size_t i = theFirst; i < theCount && covered < frame; ++i)
    {
        float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
        if (!FrameDamage::AddDrawnBox(theStates[i], mTranslateX, mTranslateY, box))
        {
            // A drawing of its own may cover anything: counted as the frame.
            covered += frame;
            continue;
        }
        if (box[0] > box[1])
            continue;
        Vesk::Rect drawn = FrameDamage::BoxPixels(box).Intersection(bounds);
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
    mPlaces.Reset(listed);
    for (size_t j = 0; j < listed; ++j)
        mPlaces.Add(theStates[j].mSerial, (int)j);
    Vesk::Rect bounds = Bounds();
    mPatchRects.clear();
    size_t taken = 0; // the objects of this frame before it are in the new layer
    for (size_t i = 0; i < count; ++i)
    {
        int found = mPlaces.Find(mCached[i].mSerial);
        if (found < 0 || (size_t)found < taken || theStates[(size_t)found] != mCached[i])
        {
            if (!AddBox(mCached[i], mPatchRects))
                return false;
            continue;
        }
        size_t place = (size_t)found;
        for (size_t j = taken; j < place; ++j)
            if (!gDrawList[j]->DrawShowsOnlyItsState() || !AddBox(theStates[j], mPatchRects))
                return false;
        if (!gDrawList[place]->DrawShowsOnlyItsState())
            return false;
        taken = place + 1;
    }
    if (taken == 0)
        return false;
    bool device = Vesk::D3DScreenLayer::OnDevice(gGameApp->mDisplay);
    if (device && mPatchRects.size() > kMostPatchRectsOnDevice)
    {
        Vesk::Rect all = mPatchRects.front();
        for (const Vesk::Rect& rect : mPatchRects)
            all = FrameDamage::Union(all, rect);
        mPatchRects.assign(1, all);
    }
    // Pictures reaching out of a rectangle are cut exactly there: in software
    // by the whole clip beside the rectangle's, on the 3D screen by the
    // device's viewport, which moves no edge or texture coordinate.
    mPatchDamage.SetPicturesCutExactly(true);
    mPatchDamage.CloseOver(mPatchRects, theStates, (int)taken, mTranslateX, mTranslateY, bounds);
    if (mPatchDamage.Area() * kMostPatchShare > (int64_t)theWidth * theHeight)
        return false;
    bool under = !device && KeepUnder(g, theStates, taken, theWidth, theHeight);
    for (const Vesk::Rect& rect : mPatchDamage.Rects())
        if (!Redraw(g, rect, (int)taken, under, theWidth, theHeight))
            return false;
    mCached.assign(theStates.begin(), theStates.begin() + (long)taken);
    return true;
}

bool LayerCache::KeepPixels(Vesk::DDImage* theImage, const Vesk::Rect& theRect, std::vector<uint8_t>& theBytes,
                            bool restore)
{
    if (theRect.mWidth < 1 || theRect.mHeight < 1)
        return true;
    if (!theImage->AcquireSurfaceLock())
        return false;
    const DDSURFACEDESC& desc = theImage->mSurfaceDesc;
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
    theImage->ReleaseSurfaceLock();
    return true;
}

bool LayerCache::DrawClipped(Vesk::Graphics* g, Vesk::DDImage* theImage, const Vesk::Rect& theRect,
                             const std::function<void(Vesk::Graphics*)>& theDraw)
{
    // Pictures leave the last column and row of the clip to the next one:
    // the drawing is clipped a pixel wider and taller, and the column and
    // row past theRect, which only those edges make wrong, are put back.
    Vesk::Rect clip = Vesk::Rect(theRect.mX, theRect.mY, theRect.mWidth + 1, theRect.mHeight + 1)
                          .Intersection(mClip)
                          .Intersection(Vesk::Rect(0, 0, theImage->mWidth, theImage->mHeight));
    Vesk::Rect column(theRect.mX + theRect.mWidth, clip.mY, clip.mX + clip.mWidth - theRect.mX - theRect.mWidth,
                      clip.mHeight);
    Vesk::Rect row(clip.mX, theRect.mY + theRect.mHeight, clip.mWidth,
                   clip.mY + clip.mHeight - theRect.mY - theRect.mHeight);
    if (!KeepPixels(theImage, column, mColumnBytes, false) || !KeepPixels(theImage, row, mRowBytes, false))
        return false;
    // Transformed pictures are walked as the whole drawing walks them and
    // written only inside the clip: they are cut exactly.
    Vesk::Graphics target(*g);
    target.mDestImage = theImage;
    target.mClipRect = clip;
    target.mWholeClipRect = mClip.Intersection(Vesk::Rect(0, 0, theImage->mWidth, theImage->mHeight));
    theDraw(&target);
    KeepPixels(theImage, column, mColumnBytes, true);
    KeepPixels(theImage, row, mRowBytes, true);
    return true;
}

Vesk::Rect LayerCache::Bounds() const
{
    return mClip.Intersection(Vesk::Rect(0, 0, mLayer->mWidth, mLayer->mHeight));
}

bool LayerCache::AddBox(const ObjDrawState& theState, std::vector<Vesk::Rect>& theRects) const
{
    float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
    if (!FrameDamage::AddDrawnBox(theState, mTranslateX, mTranslateY, box))
        return false;
    if (box[0] <= box[1])
        theRects.push_back(FrameDamage::BoxPixels(box).Intersection(Bounds()));
    return true;
}

bool LayerCache::KeepUnder(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, size_t theTaken,
                           int theWidth, int theHeight)
{
    // A copy between the pictures is placed without the translation.
    if (mTranslateX != 0 || mTranslateY != 0)
        return false;
    size_t listed = std::min(theStates.size(), (size_t)std::max(gDrawCount, 0));
    auto unchanged = [&](const std::vector<ObjDrawState>& theDrawn) {
        size_t most = std::min({theDrawn.size(), listed, theTaken}), i = 0;
        while (i < most && theStates[i] == theDrawn[i])
            ++i;
        return i;
    };
    if (mUnderStates.empty())
    {
        // Made from the layer as it is, then cut back to the objects that
        // are still as they were; not again for this layer once that failed.
        if (mUnderTried || unchanged(mCached) < kLeastRun)
            return false;
        if (mUnder == nullptr)
            mUnder = gGameApp->mDisplay->CreateFrameLayer();
        if (mUnder == nullptr)
            return false;
        Vesk::Graphics under(*g);
        under.mDestImage = mUnder;
        CopyImage(&under, mLayer);
        mUnderStates = mCached;
        mUnderTried = !CutUnderBack(g, theStates, unchanged(mCached), theWidth, theHeight);
        return !mUnderTried;
    }
    size_t kept = unchanged(mUnderStates), count = mUnderStates.size();
    if (kept == count)
        return true;
    // Its last few objects changed (those that change often): it is cut
    // back to those before them. Else the same objects in the same order,
    // a few of them changed: drawn again around those.
    if (kept >= kLeastRun && count - kept <= kLeastRun)
        return CutUnderBack(g, theStates, kept, theWidth, theHeight);
    mUnderRects.clear();
    bool same = count <= theTaken && count <= listed;
    for (size_t i = 0; same && i < count; ++i)
        if (theStates[i] != mUnderStates[i])
            same = theStates[i].mSerial == mUnderStates[i].mSerial && AddBox(mUnderStates[i], mUnderRects) &&
                   AddBox(theStates[i], mUnderRects);
    return RedrawUnder(g, theStates, count, same, theWidth, theHeight);
}

bool LayerCache::CutUnderBack(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, size_t theKept,
                              int theWidth, int theHeight)
{
    // Drawn again where the objects past those kept drew.
    mUnderRects.clear();
    bool known = theKept >= kLeastRun;
    for (size_t i = theKept; known && i < mUnderStates.size(); ++i)
        known = AddBox(mUnderStates[i], mUnderRects);
    return RedrawUnder(g, theStates, theKept, known, theWidth, theHeight);
}

bool LayerCache::RedrawUnder(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, size_t theCount,
                             bool theKnown, int theWidth, int theHeight)
{
    bool drawn = theKnown;
    if (drawn)
    {
        mUnderDamage.SetPicturesCutExactly(true);
        mUnderDamage.CloseOver(mUnderRects, theStates, (int)theCount, mTranslateX, mTranslateY, Bounds());
        drawn = mUnderDamage.Area() * kMostPatchShare <= (int64_t)theWidth * theHeight;
    }
    for (size_t i = 0; drawn && i < mUnderDamage.Rects().size(); ++i)
        drawn = RedrawPart(g, mUnder, mUnderDamage, mUnderDamage.Rects()[i], 0, (int)theCount, theWidth, theHeight);
    if (!drawn)
    {
        mUnderStates.clear();
        return false;
    }
    mUnderStates.assign(theStates.begin(), theStates.begin() + (long)theCount);
    return true;
}

bool LayerCache::RedrawPart(Vesk::Graphics* g, Vesk::DDImage* theImage, const FrameDamage& theDamage,
                            const Vesk::Rect& theRect, int theFrom, int theCount, int theWidth, int theHeight)
{
    // Within the rectangle only the objects whose boxes touch it draw.
    auto drawInside = [&](Vesk::Graphics* target) {
        if (theFrom > 0)
            CopyImage(target, mUnder);
        else
            ClearToBlack(target, theWidth, theHeight);
        for (int i = theFrom; i < theCount && i < gDrawCount; ++i)
            if (theDamage.Touches(i, theRect))
            {
                gDrawList[i]->Draw(target);
                ++mDrawn;
            }
    };
    return DrawClipped(g, theImage, theRect, drawInside);
}

bool LayerCache::Redraw(Vesk::Graphics* g, const Vesk::Rect& theRect, int theCount, bool theUnder, int theWidth,
                        int theHeight)
{
    mLayerRedrawn.push_back(theRect);
    if (Vesk::D3DScreenLayer::OnDevice(gGameApp->mDisplay))
        return ComposeOnDevice(g, theRect.Intersection(mClip), theCount, theWidth, theHeight);
    int from = theUnder ? (int)mUnderStates.size() : 0;
    if (RedrawPart(g, mLayer, mPatchDamage, theRect, from, theCount, theWidth, theHeight))
        return true;
    Vesk::Graphics layer(*g);
    layer.mDestImage = mLayer;
    ClearToBlack(&layer, theWidth, theHeight);
    DrawRange(&layer, 0, theCount);
    return true;
}

void LayerCache::CopyImage(Vesk::Graphics* g, Vesk::Image* theImage)
{
    // An opaque picture in the frame's own layout: a plain copy. The context
    // is left as the black clear leaves it.
    bool tint = g->GetTintImages();
    int mode = g->GetDrawMode();
    g->SetTintImages(false);
    g->SetDrawMode(Vesk::DRAW_MODE_NORMAL);
    g->DrawImageAt(theImage, 0, 0);
    g->SetTintImages(tint);
    g->SetDrawMode(mode);
    g->SetColor(Vesk::gBlackColor);
}

void LayerCache::DrawFrom(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theFrom,
                          int theCount, int theWidth, int theHeight, const Vesk::Rect* theRect)
{
    if (theRect == nullptr)
    {
        auto ground = [&](Vesk::Graphics* target) {
            if (theFrom > 0)
                CopyImage(target, mLayer);
            else
                ClearToBlack(target, theWidth, theHeight);
        };
        // Bands keep a frame drawn in software in the cache; the device draws
        // the 3D screen whole.
        if (Vesk::D3DScreenLayer::OnDevice(gGameApp->mDisplay))
        {
            ground(g);
            DrawRange(g, theFrom, theCount);
            return;
        }
        mBands.Draw(g, theStates, theFrom, theCount, ground);
        mDrawn += std::max(theCount - theFrom, 0);
        return;
    }
    // Only the rectangle of the layer: a copy reaches as far as the clip,
    // which on the 3D screen is the whole frame.
    Vesk::Graphics part(*g);
    part.mClipRect = g->mClipRect.Intersection(*theRect);
    if (theFrom > 0)
        CopyImage(&part, mLayer);
    else
        ClearToBlack(&part, theWidth, theHeight);
    g->SetColor(Vesk::gBlackColor);
    for (int i = theFrom; i < theCount && i < gDrawCount; ++i)
        if (mDamage.Touches(i, *theRect))
        {
            gDrawList[i]->Draw(g);
            ++mDrawn;
        }
}

bool LayerCache::FindDamage(const std::vector<ObjDrawState>& theStates, int theCount, int theFirst, int theWidth,
                            int theHeight)
{
    Vesk::Rect bounds = Bounds();
    bool device = Vesk::D3DScreenLayer::OnDevice(gGameApp->mDisplay);
    mDamage.SetPicturesCutExactly(true);
    mDamage.SetMostBoxes(device ? kMostBoxesOnDevice : kMostBoxes);
    if (!mDamage.Find(mLast, theStates, theCount, mTranslateX, mTranslateY, bounds, std::max(theFirst, 0)))
        return false;
    if (theFirst >= 0)
    {
        // What the layer drew again this frame may differ from the kept
        // frame there.
        for (const Vesk::Rect& rect : mLayerRedrawn)
            mDamage.Add(rect);
        mDamage.Close(theFirst);
    }
    int share = device ? kMostDamageShareOnDevice : kMostDamageShare;
    return mDamage.Area() * share <= (int64_t)theWidth * theHeight;
}

bool LayerCache::ShowsChange(const std::vector<ObjDrawState>& theStates, int theWidth, int theHeight)
{
    if (!mComposedValid || mLayer == nullptr)
        return true;
    return !FindDamage(theStates, (int)theStates.size(), -1, theWidth, theHeight) || !mDamage.Rects().empty();
}

bool LayerCache::DrawDamaged(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theFrom,
                             int theCount, int theWidth, int theHeight)
{
    // The last frame is kept whole in a picture of its own, so it holds
    // whatever the display does to the frame between two draws.
    bool valid = mComposedValid;
    mComposedValid = false;
    Vesk::DDInterface* display = gGameApp->mDisplay;
    if (!FindDamage(theStates, theCount, theFrom, theWidth, theHeight))
        return false;
    if (mComposed == nullptr)
        mComposed = display->CreateFrameLayer();
    if (mComposed == nullptr)
        return false;
    auto draw = [&](Vesk::Graphics* target, const Vesk::Rect* rect) {
        DrawFrom(target, theStates, theFrom, theCount, theWidth, theHeight, rect);
    };
    if (Vesk::D3DScreenLayer::OnDevice(display))
    {
        mFrameStamp = 0;
        // The device draws on the 3D screen: each damaged rectangle is drawn
        // there cut to it and kept, and the kept frame copied over the rest.
        if (!valid || !Vesk::D3DScreenLayer::ComposeEach(display, mComposed, mDamage.Rects(),
                                                         [&](const Vesk::Rect& rect) { draw(g, &rect); }))
        {
            // Drawn whole, the screen holds the frame already.
            Vesk::Rect frame(0, 0, mComposed->mWidth, mComposed->mHeight);
            if (!Vesk::D3DScreenLayer::Compose(display, mComposed, frame, [&]() { draw(g, nullptr); }))
                return false;
            mComposedValid = true;
            return true;
        }
        mComposedValid = true;
        CopyImage(g, mComposed);
        return true;
    }
    // Objects reaching out of a rectangle are cut exactly there.
    bool whole = !valid;
    for (size_t i = 0; !whole && i < mDamage.Rects().size(); ++i)
    {
        const Vesk::Rect& rect = mDamage.Rects()[i];
        whole = !DrawClipped(g, mComposed, rect, [&](Vesk::Graphics* target) { draw(target, &rect); });
    }
    if (whole)
    {
        Vesk::Graphics target(*g);
        target.mDestImage = mComposed;
        draw(&target, nullptr);
    }
    mComposedValid = true;
    CopyKeptFrame(g, whole);
    return true;
}

void LayerCache::CopyKeptFrame(Vesk::Graphics* g, bool whole)
{
    Vesk::DDInterface* display = gGameApp->mDisplay;
    Vesk::DDImage* frame = display->GetFrameImage();
    uint64_t before = frame->WriteStamp();
    mCopied.clear();
    if (whole || before != mFrameStamp)
    {
        CopyImage(g, mComposed);
        mCopied.push_back(Vesk::Rect(0, 0, frame->mWidth, frame->mHeight));
    }
    else
    {
        // Nothing wrote into the frame since the kept frame was copied there:
        // only what was drawn again differs.
        for (const Vesk::Rect& rect : mDamage.Rects())
        {
            Vesk::Graphics part(*g);
            part.mClipRect = g->mClipRect.Intersection(rect);
            if (part.mClipRect.mWidth < 1 || part.mClipRect.mHeight < 1)
                continue;
            CopyImage(&part, mComposed);
            mCopied.push_back(part.mClipRect);
        }
        g->SetColor(Vesk::gBlackColor);
    }
    mFrameStamp = frame->WriteStamp();
    display->FrameChanged(before, mCopied, mFrameStamp);
}

void LayerCache::Draw(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theWidth, int theHeight)
{
    int count = std::min<int>(gDrawCount, (int)theStates.size());
    mLayerRedrawn.clear();
    mDrawn = 0;
    Report report;
    report.mDraws = mReport.mDraws + 1;
    report.mCount = count;
    report.mWhole = true;
    if (!LayerFits(g, theWidth, theHeight))
    {
        mReport = report;
        ClearToBlack(g, theWidth, theHeight);
        DrawRange(g, 0, count);
        mReport.mDrawn = mDrawn;
        return;
    }
    // The leading run of plain objects as they were in the last frame.
    size_t stable = 0;
    while (stable < (size_t)count && stable < mLast.size() && gDrawList[stable]->DrawShowsOnlyItsState() &&
           theStates[stable] == mLast[stable])
        ++stable;
    bool cached = !mCached.empty() && mCached.size() <= (size_t)count &&
                  std::equal(mCached.begin(), mCached.end(), theStates.begin());
    if (cached)
        report.mLayer = LAYER_KEPT;
    if (!cached && stable < mCached.size() + kLeastRun)
    {
        cached = Patch(g, theStates, theWidth, theHeight);
        if (cached)
            report.mLayer = LAYER_PATCHED;
        report.mPatchArea = mPatchDamage.Area();
    }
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
    {
        from = Extend(g, theStates, (int)stable) ? stable : 0;
        report.mLayer = from > 0 ? LAYER_EXTENDED : LAYER_NONE;
    }
    else if (stable > 0 && RunWorthALayer(theStates, 0, stable, theWidth, theHeight))
    {
        if (Rebuild(g, theStates, (int)stable, theWidth, theHeight))
            from = stable;
        report.mLayer = from > 0 ? LAYER_REBUILT : LAYER_NONE;
    }
    else
    {
        mCached.clear();
        report.mLayer = LAYER_NONE;
    }
    // Without a kept frame the damage path draws it whole as well.
    report.mWhole = !mComposedValid;
    if (!DrawDamaged(g, theStates, (int)from, count, theWidth, theHeight))
    {
        report.mWhole = true;
        mFrameStamp = 0;
        DrawFrom(g, theStates, (int)from, count, theWidth, theHeight, nullptr);
    }
    report.mFrom = (int)from;
    report.mDamageArea = mDamage.Area();
    report.mDamageRects = (int)mDamage.Rects().size();
    report.mUnder = (int)mUnderStates.size();
    report.mDrawn = mDrawn;
    mReport = report;
    mLast = theStates;
}
