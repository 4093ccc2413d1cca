// The software triangle rasteriser's entry point: clips a strip of
// triangles to a rectangle and draws them into raw 32- or 16-bit pixel
// memory through the routine table (TriangleRoutines.h). Plain values only;
// pictures hand their strips in through PictureTriangleStrip.h.
#pragma once

#include <cstdint>

#include "framework/raster/TriVertex.h"
#include "framework/raster/TriangleTypes.h"

namespace Vesk
{

// The strip front end over plain values: the clip rectangle, the tint, the
// texture's texels and the destination memory.
struct TriStripTarget
{
    int mClipX, mClipY, mClipWidth, mClipHeight;
    TriColour mColour;
    bool mTint;
    const TriTexture* mTexture; // null for untextured strips
    int mTextureHeight;
    bool mTextureAlpha;
    void* mBits;
    int mPitch;
    int mFormat;
    bool mLinear;
    bool mVertexColours;
    // When set, only its pixels are written, each as the strip drawn
    // without it within the clip gives it.
    const TriScissor* mScissor = nullptr;
};

void RasterizeStrip(const TriStripTarget& theTarget, const TriVertex* theVertices, int theCount);

} // namespace Vesk
