// The vertex and destination-layout types through which pictures hand
// triangles to the software rasteriser (RasterizeStrip).
#pragma once

#include <cstdint>

namespace Vesk
{

// x, y in destination pixels; u, v span the texture from 0 to 1; colour is
// 0xAARRGGBB. Arrays of them are packed with no gap.
struct TriVertex
{
    float x;
    float y;
    float u;
    float v;
    uint32_t color;
};

// The hexadecimal digits give the channel widths.
enum PixelFormatCode
{
    PIXFMT_A8R8G8B8 = 0x8888,
    PIXFMT_X8R8G8B8 = 0x888,
    PIXFMT_R5G6B5 = 0x565,
    PIXFMT_X1R5G5B5 = 0x555
};

} // namespace Vesk
