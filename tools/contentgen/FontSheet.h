// The two bitmap fonts: a descriptor file and one glyph sheet each, the
// glyphs rendered with FreeType in a single row on a background of exactly
// 0x00000000, every glyph followed by a blank column and free of blank
// columns inside, no wider than the sheet's ink height.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FontSheet
{
    std::string mDescriptor; // the descriptor file's text
    int mWidth;
    int mHeight;
    std::vector<uint32_t> mPixels;
};

// One of the content's fonts: its file stem, the glyphs' RGB and whether
// they are outlined.
struct FontSpec
{
    const char* mStem;
    uint32_t mColor;
    bool mOutlined;
};

class FontSheetMaker
{
public:
    // The content's two fonts. The white one is tinted (yellow titles on
    // cream panels among others): its outline keeps every tint readable.
    static const std::vector<FontSpec>& Fonts();
    static FontSheet Make(const FontSpec& theFont) { return Make(theFont.mStem, theFont.mColor, theFont.mOutlined); }
    // theColor is the glyphs' RGB (the game tints the white font and uses
    // the red one as it is); theSheetName is the picture's file stem;
    // theOutlined rings each glyph with kOutline pixels of kOutlineColor.
    static FontSheet Make(const std::string& theSheetName, uint32_t theColor, bool theOutlined);
    // The target ink height of the sheets, outline included, in pixels.
    static const int kInkHeight = 52;
    static const int kOutline = 3;
    static const uint32_t kOutlineColor = 0x2A1606;
};
