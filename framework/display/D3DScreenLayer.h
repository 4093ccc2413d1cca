// A picture kept from the 3D screen: draws go to the screen as in any frame
// and the screen's pixels are copied into the picture, so it holds what the
// device draws there. A part is drawn again with the device's viewport cut
// to it: the device tests every pixel against the viewport without moving
// any edge or texture coordinate, so the pixels inside come out as an uncut
// draw leaves them.
#pragma once

#include <functional>
#include <vector>

namespace Vesk
{
class DDImage;
class DDInterface;
class Rect;

class D3DScreenLayer
{
public:
    // The display draws through its 3D device.
    static bool OnDevice(const DDInterface* theDisplay);
    // Runs theDraw (onto the 3D screen) with the device cut to theRect, then
    // copies theRect of the screen into theLayer, a picture of the screen's
    // layout; false, drawing nothing, when the device cannot draw now.
    static bool Compose(DDInterface* theDisplay, DDImage* theLayer, const Rect& theRect,
                        const std::function<void()>& theDraw);
    // Compose for each of theRects in turn, theDraw given the rectangle;
    // false as soon as one cannot be drawn.
    static bool ComposeEach(DDInterface* theDisplay, DDImage* theLayer, const std::vector<Rect>& theRects,
                            const std::function<void(const Rect&)>& theDraw);
};
} // namespace Vesk
