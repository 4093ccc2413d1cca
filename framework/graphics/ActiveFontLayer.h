// A font's record of one descriptor layer in use at its current point size,
// scale and tags: the glyph picture its rectangles refer to (the layer's
// own, or a rescaled copy this record owns) and those rectangles.
#pragma once

#include "framework/graphics/Rect.h"

namespace Vesk
{

class FontLayer;
class MemoryImage;

class ActiveFontLayer
{
public:
    FontLayer* mSourceLayer;
    MemoryImage* mGlyphSheet;
    bool mOwnsSheet;
    Rect mSheetRects[256];

public:
    explicit ActiveFontLayer(FontLayer* theSource);
    ActiveFontLayer(const ActiveFontLayer& theOther);
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();
};

} // namespace Vesk
