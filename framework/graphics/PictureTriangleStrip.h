// Draws a triangle strip textured with a picture and tinted with a colour
// into raw pixel memory: reads the picture types into the rasteriser's plain
// values (TriangleRasterizer.h) and hands the strip on.
#pragma once

#include "framework/raster/TriVertex.h"

namespace Vesk
{

class Color;
class MemoryImage;
class Rect;

// Triangle k uses vertices k, k+1, k+2, the last two swapped for odd k.
// theClip must lie inside the destination. theFormat must be one of the four
// PixelFormatCode values: any other draws nothing, since the buffer's pixel
// size is unknown here. Coordinates that are not finite skip their triangle.
// With theScissor only its pixels are written, each as drawing the strip
// within theClip without it gives it.
void RasterizeTriangleStrip(const Rect& theClip, const Color& theColor, const TriVertex* theVertices,
                            int theCount, MemoryImage* theTexture, void* theBits, int thePitch,
                            int theFormat, bool linear, bool vertexColours,
                            const Rect* theScissor = nullptr);

} // namespace Vesk
