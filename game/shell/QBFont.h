// A bitmap font turned into a strip of 256 frames, one per character code:
// glyphs re-rasterised at the screen scale into a 16 x 16 grid of square
// cells, each frame as wide as the glyph's measured advance.
#pragma once

#include "game/shell/Anim.h"

namespace Vesk
{
class ImageFont;
class MemoryImage;
}

class QBFont : public Anim
{
public:
    float mScale;
    int mCellSize;
    Vesk::ImageFont* mImageFont;
    bool mFixedHeight;
    AnimFrame mGlyphBoxes[256];

public:
    QBFont();
    ~QBFont() override;

    bool Load(const char* path, bool fixedHeight);
    // Null when the font picture has no ink (the font is then empty).
    Vesk::DDImage* BuildGlyphStrip(Vesk::MemoryImage* layerPicture);
    void Reload() override;
};

QBFont* LoadQBFont(const char* path, bool fixedHeight);
