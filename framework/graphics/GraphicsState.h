// The copyable part of a drawing context: destination, translation, clip,
// colour, font, draw mode and the image-drawing flags.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Rect.h"

namespace Vesk
{

class Font;
class Image;

class GraphicsState
{
public:
    Image* mDestImage; // borrowed
    float mTranslateX;
    float mTranslateY;
    Rect mClipRect;
    // Empty, or the clip a whole drawing of this target has, mClipRect a part
    // of it: a transformed picture is then walked as within it and written
    // only inside mClipRect, so that part holds what the whole drawing does.
    Rect mWholeClipRect;
    Color mCurrentColor;
    Font* mCurrentFont; // borrowed
    int mCurrentDrawMode;
    bool mTintImages;
    bool mQuickStretch;
    bool mTaggedText;
    bool mSmoothSampling;

public:
    GraphicsState();
};

} // namespace Vesk
