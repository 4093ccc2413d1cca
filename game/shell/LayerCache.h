// The scene's leading run of objects that stayed as they were (in a level
// the backdrop, the cells, fills and pipes) drawn once into a picture of the
// frame's layout and copied into each frame, drawn again when one of them
// changes (only over the objects that changed, when they are few and plain
// pictures); the objects after the run are drawn over the copy as usual. A
// run that has grown for a few frames is drawn on to the layer from where
// the layer ends. The last frame is kept too, and a frame whose damage
// (FrameDamage) is small is drawn again only there. In software the layer's
// leading objects that held still through its patches are kept apart too
// (the under-layer), so a patch copies them where it would draw them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/graphics/Rect.h"
#include "game/shell/BandedDraw.h"
#include "game/shell/FrameDamage.h"
#include "game/shell/ObjBase.h"
#include "game/shell/SerialPlaces.h"

namespace Vesk
{
class DDImage;
class Graphics;
class Image;
} // namespace Vesk

class LayerCache
{
public:
    LayerCache() = default;
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;
    ~LayerCache();

    // Clears theWidth x theHeight to black and draws the draw list, whose
    // states are theStates, into g: what the same calls straight into g draw.
    void Draw(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theWidth, int theHeight);
    // Forgets the layer (the pictures it shows may have gone).
    void Reset();
    // Whether drawing theStates (of gDrawList) would change a pixel of the
    // last frame drawn; true when that cannot be told.
    bool ShowsChange(const std::vector<ObjDrawState>& theStates, int theWidth, int theHeight);

    // What the last Draw did, for the benchmark's frame log.
    enum LayerStep
    {
        LAYER_NONE,     // no layer: the frame drawn from black
        LAYER_KEPT,     // the layer as it was
        LAYER_PATCHED,  // drawn again in rectangles
        LAYER_EXTENDED, // drawn on from where it ended
        LAYER_REBUILT   // drawn afresh
    };
    struct Report
    {
        unsigned mDraws = 0; // Draw calls so far
        LayerStep mLayer = LAYER_NONE;
        bool mWhole = false; // the frame drawn whole, not by its damage
        int mFrom = 0;       // the objects the layer holds
        int mCount = 0;      // the objects of the frame
        int64_t mPatchArea = 0;
        int64_t mDamageArea = 0;
        int mDamageRects = 0;
        int mUnder = 0; // the objects the under-layer holds
        int mDrawn = 0; // object draws, into the layers and the frame (a banded one counted once)
    };
    const Report& LastReport() const { return mReport; }

private:
    bool LayerFits(Vesk::Graphics* g, int theWidth, int theHeight);
    // Draws gDrawList[theFirst, theEnd); a destructor run by a callback
    // empties the list, and the walk then ends.
    void DrawRange(Vesk::Graphics* g, int theFirst, int theEnd);
    bool Rebuild(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theCount, int theWidth,
                 int theHeight);
    // Draws the run's objects from the cached ones up to theCount onto the
    // layer; false when the layer could not be drawn.
    bool Extend(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theCount);
    // Objects [theFirst, theCount) in a layer save more than making it costs.
    bool RunWorthALayer(const std::vector<ObjDrawState>& theStates, size_t theFirst, size_t theCount,
                        int theWidth, int theHeight) const;
    // Draws the layer again where the run's objects changed, came, went or
    // moved in the drawing order (around each, in a few rectangles); false
    // when that cannot be told (a drawing of their own) or would cover most
    // of the frame.
    bool Patch(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theWidth, int theHeight);
    // Draws the run's first theCount objects (those of mPatchDamage's boxes
    // that touch it) again over theRect of the layer, those the under-layer
    // holds by a copy of it when theUnder; false when the layer could not be
    // drawn.
    bool Redraw(Vesk::Graphics* g, const Vesk::Rect& theRect, int theCount, bool theUnder, int theWidth,
                int theHeight);
    // Draws theImage again over theRect: the under-layer's copy when
    // theFrom > 0, else black, then the objects from theFrom up to theCount
    // of theDamage's boxes that touch it; false when it cannot.
    bool RedrawPart(Vesk::Graphics* g, Vesk::DDImage* theImage, const FrameDamage& theDamage,
                    const Vesk::Rect& theRect, int theFrom, int theCount, int theWidth, int theHeight);
    // Keeps the under-layer to the leading objects of this frame's list that
    // are as it drew them, before the patch of a layer whose first theTaken
    // objects are this frame's: made from the layer, cut back to those still
    // unchanged, or patched where a few of its own changed; true when it
    // holds at least kLeastRun objects, none past theTaken.
    bool KeepUnder(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, size_t theTaken, int theWidth,
                   int theHeight);
    // Cuts the under-layer back to its first theKept objects (this frame's
    // as well); false (and it is given up) when it cannot or theKept is
    // below kLeastRun.
    bool CutUnderBack(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, size_t theKept, int theWidth,
                      int theHeight);
    // Draws the under-layer again over mUnderRects (merged and closed) with
    // this frame's first theCount objects, which it then holds; false (and
    // the under-layer is given up) when the rectangles are not theKnown,
    // cover most of the frame or cannot be drawn.
    bool RedrawUnder(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, size_t theCount,
                     bool theKnown, int theWidth, int theHeight);
    // The layer's pixels the frame's clip reaches.
    Vesk::Rect Bounds() const;
    // Grows theRects by the pixels theState may draw; false when that
    // cannot be told.
    bool AddBox(const ObjDrawState& theState, std::vector<Vesk::Rect>& theRects) const;
    // Copies theRect of theImage into theBytes, or back; false when its
    // pixels cannot be reached.
    bool KeepPixels(Vesk::DDImage* theImage, const Vesk::Rect& theRect, std::vector<uint8_t>& theBytes,
                    bool restore);
    // Runs theDraw into theImage so that it changes theRect alone, each pixel
    // there as the drawing unclipped gives it; false when it cannot.
    bool DrawClipped(Vesk::Graphics* g, Vesk::DDImage* theImage, const Vesk::Rect& theRect,
                     const std::function<void(Vesk::Graphics*)>& theDraw);
    void CopyImage(Vesk::Graphics* g, Vesk::Image* theImage);
    // The layer (from theFrom on, else black) and the objects after it up to
    // theCount; within theRect only those of the damage that touch it.
    // Drawn whole in software, in bands down the frame (BandedDraw).
    void DrawFrom(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theFrom, int theCount,
                  int theWidth, int theHeight, const Vesk::Rect* theRect);
    // The damage since the last frame, closed over the objects from theFirst
    // on (when not negative); false when it is not known or large.
    bool FindDamage(const std::vector<ObjDrawState>& theStates, int theCount, int theFirst, int theWidth,
                    int theHeight);
    // Draws the kept frame again where it is damaged and copies it into g;
    // false when the frame is to be drawn whole into g.
    bool DrawDamaged(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theFrom, int theCount,
                     int theWidth, int theHeight);
    // Copies the kept frame into g's frame: only the damaged rectangles when
    // the frame holds the kept frame as last copied (nothing else wrote into
    // it), and tells the display what changed.
    void CopyKeptFrame(Vesk::Graphics* g, bool whole);
    // On the 3D screen: draws the run's first theCount objects over theRect
    // of the screen and keeps that rectangle in the layer.
    bool ComposeOnDevice(Vesk::Graphics* g, const Vesk::Rect& theRect, int theCount, int theWidth,
                         int theHeight);

    Vesk::DDImage* mLayer = nullptr;
    Vesk::DDImage* mUnder = nullptr;         // the under-layer: what drawing mUnderStates gives
    std::vector<ObjDrawState> mUnderStates;  // empty when the under-layer is not kept
    bool mUnderTried = false;                // made from this layer and failed
    FrameDamage mUnderDamage;
    std::vector<Vesk::Rect> mUnderRects;
    Vesk::DDImage* mComposed = nullptr; // the last frame, valid while mComposedValid
    bool mComposedValid = false;
    uint64_t mFrameStamp = 0; // the frame's write stamp after the kept frame was copied there
    std::vector<Vesk::Rect> mCopied; // where the frame changed in this copy
    FrameDamage mDamage;
    BandedDraw mBands;
    FrameDamage mPatchDamage; // the layer patch's own boxes, apart from the frame's damage
    std::vector<Vesk::Rect> mLayerRedrawn; // the parts of the layer drawn again this frame
    std::vector<Vesk::Rect> mPatchRects;
    std::vector<uint8_t> mColumnBytes, mRowBytes;
    Vesk::Image* mFrame = nullptr; // the frame picture the layer was made for
    int mWidth = 0;
    int mHeight = 0;
    float mTranslateX = 0; // the context the layer was drawn with
    float mTranslateY = 0;
    Vesk::Rect mClip;
    std::vector<ObjDrawState> mCached; // the states the layer shows
    std::vector<ObjDrawState> mLast;   // the states of the last frame
    SerialPlaces mPlaces;              // serial to place in this frame's list
    int mLongerFrames = 0;             // frames in a row the run outgrew the layer
    int mDrawn = 0;                    // object draws in this Draw
    Report mReport;
};
