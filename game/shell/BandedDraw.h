// Draws a run of the frame's draw list band by band down the frame, each
// band's rows with every object that reaches them, so those rows stay in a
// core's cache while picture after picture is blended over them; drawn
// whole, each picture that covers much of the frame reads and writes it
// from memory again. Each band is cut exactly from the whole drawing:
// pictures are walked as within the whole clip and written only inside the
// band (Graphics::mWholeClipRect), and fills are cut by the clip.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "framework/graphics/Rect.h"
#include "game/shell/ObjBase.h"

namespace Vesk
{
class Graphics;
} // namespace Vesk

class BandedDraw
{
public:
    // Rows a band holds: 320 KB of a 1,280-pixel 32-bit frame.
    static constexpr int kBandRows = 64;
    // Bands pay only where the run's pictures cover the frame this many
    // times over: each band costs every object reaching it a set-up.
    static constexpr int kLeastCover = 2;

    // Draws theGround (what the frame starts from, drawn to the context's
    // clip) and then gDrawList[theFrom, theCount), whose states are
    // theStates, into g: what drawing them whole one after the other draws.
    // The objects are drawn in bands of theBandRows rows up to the first one
    // whose drawing may show more than its state or whose box is unknown;
    // that one and those after it are drawn whole over the bands. With
    // theBandRows 0 the bands are kBandRows tall, and only drawn when the
    // run covers the frame kLeastCover times over. Returns how many objects
    // were drawn in bands.
    int Draw(Vesk::Graphics* g, const std::vector<ObjDrawState>& theStates, int theFrom, int theCount,
             const std::function<void(Vesk::Graphics*)>& theGround, int theBandRows = 0);

private:
    // The rows [mTop, mBottom) each object of the banded run may touch.
    std::vector<int> mTop, mBottom;
};
