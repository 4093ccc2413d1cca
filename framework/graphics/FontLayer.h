// One layer of a bitmap font descriptor: its glyph picture, the rectangle,
// offset, advance, kerning and draw order of each of the 256 characters,
// the layer's colour terms, metrics, point range and tag conditions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/SharedImageHandle.h"

namespace Vesk
{

class FontData;

struct GlyphInfo
{
    Rect mSheetRect;
    int mGlyphShiftX = 0;
    int mGlyphShiftY = 0;
    // Indexed by the character that follows this one.
    int8_t mPairAdjust[256] = {};
    int mAdvance = 0;
    int mDrawOrder = 0;
};

class FontLayer
{
public:
    FontData* mOwnerData;
    std::string mNameKey;
    std::vector<std::string> mNeedTags;
    std::vector<std::string> mRefuseTags;
    GlyphInfo mGlyphs[256];
    Color mTintMultiply;
    Color mTintAdd;
    SharedImageHandle mSheet;
    std::string mSheetPath;
    int mBlendMode; // -1: the drawing context's own mode
    int mShiftX;
    int mShiftY;
    int mExtraAdvance;
    int mSizeFrom;
    int mSizeTo; // -1: no upper limit
    int mDesignSize;
    int mAscentValue;
    int mAscentPaddingValue;
    int mHeightValue;
    int mMapHeight;
    int mLineGapValue;
    int mLayerOrder;

public:
    explicit FontLayer(FontData* theOwner);
    // The copy keeps everything but the name and the picture's path; it
    // shares the picture.
    FontLayer(const FontLayer& theOther);
    FontLayer& operator=(const FontLayer&) = delete;
};

} // namespace Vesk
