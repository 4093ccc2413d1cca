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

class FontSheetMaker
{
public:
    // theColor is the glyphs' RGB (the game tints the white font and uses
    // the red one as it is); theSheetName is the picture's file stem.
    static FontSheet Make(const std::string& theSheetName, uint32_t theColor);
    // The target ink height of the sheets, in pixels.
    static const int kInkHeight = 52;
};
