// The scene's leading run of objects that stayed as they were (in a level
// the backdrop, the cells, fills and pipes) drawn once into a picture of the
// frame's layout and copied into each frame, drawn again when one of them
// changes (only over the objects that changed, when they are few and plain
// pictures); the objects after the run are drawn over the copy as usual. A
// run that has grown for a few frames is drawn on to the layer from where
// the layer ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/graphics/Rect.h"
#include "game/shell/ObjBase.h"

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

private:
    bool LayerFits(Vesk::Graphics* g, int theWidth, int theHeight);
    bool Rebuild(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theCount, int theWidth,
                 int theHeight);
    // Draws the run's objects from the cached ones up to theCount onto the
    // layer; false when the layer could not be drawn.
    bool Extend(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theCount);
    // Objects [theFirst, theCount) in a layer save more than making it costs.
    bool RunWorthALayer(const std::vector<ObjDrawState>& theStates, size_t theFirst, size_t theCount,
                        int theWidth, int theHeight) const;
    // Draws the layer again where the run's objects changed, came, went or
    // moved in the drawing order; false when that cannot be told (a drawing
    // of their own) or would cover most of the frame.
    bool Patch(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theWidth, int theHeight);
    // Draws the run's first theCount objects again over theRect of the layer;
    // false when the layer could not be drawn.
    bool Redraw(Vesk::Graphics* g, const Vesk::Rect& theRect, int theCount, int theWidth, int theHeight);
    // Copies theRect of the layer into theBytes, or back; false when the
    // layer's pixels cannot be reached.
    bool KeepPixels(const Vesk::Rect& theRect, std::vector<uint8_t>& theBytes, bool restore);
    void CopyLayer(Vesk::Graphics* g);
    // On the 3D screen: draws the run's first theCount objects over theRect
    // of the screen and keeps that rectangle in the layer.
    bool ComposeOnDevice(Vesk::Graphics* g, const Vesk::Rect& theRect, int theCount, int theWidth,
                         int theHeight);

    Vesk::DDImage* mLayer = nullptr;
    Vesk::Image* mFrame = nullptr; // the frame picture the layer was made for
    int mWidth = 0;
    int mHeight = 0;
    float mTranslateX = 0; // the context the layer was drawn with
    float mTranslateY = 0;
    Vesk::Rect mClip;
    std::vector<ObjDrawState> mCached; // the states the layer shows
    std::vector<ObjDrawState> mLast;   // the states of the last frame
    std::unordered_map<uint64_t, size_t> mPlaces; // serial to place in this frame's list
    int mLongerFrames = 0;             // frames in a row the run outgrew the layer
};
