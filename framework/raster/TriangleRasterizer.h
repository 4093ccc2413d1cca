// The software triangle rasteriser's entry point: clips a strip of
// triangles to a rectangle and draws them into raw 32- or 16-bit pixel
// memory through the routine table (TriangleRoutines.h).
#pragma once

#include <cstdint>

#include "framework/raster/TriVertex.h"
#include "framework/raster/TriangleTypes.h"

namespace Vesk
{

class Color;
class MemoryImage;
class Rect;

// Triangle k uses vertices k, k+1, k+2, the last two swapped for odd k.
// theClip must lie inside the destination. theFormat must be one of the four
// PixelFormatCode values: any other draws nothing, since the buffer's pixel
// size is unknown here. Coordinates that are not finite skip their triangle.
void RasterizeTriangleStrip(const Rect& theClip, const Color& theColor, const TriVertex* theVertices,
                            int theCount, MemoryImage* theTexture, void* theBits, int thePitch,
                            int theFormat, bool linear, bool vertexColours);

// The strip front end over plain values, once the picture types have been
// read: what RasterizeTriangleStrip hands on.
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
};

void RasterizeStrip(const TriStripTarget& theTarget, const TriVertex* theVertices, int theCount);

} // namespace Vesk
