// Links the rasteriser alone, with nothing of the framework above it, and
// draws one strip through its plain-value front end: the program fails to
// link when the rasteriser needs anything of the pictures or the
// application, and fails to run when the strip is not drawn.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/raster/TriVertex.h"
#include "framework/raster/TriangleRasterizer.h"
#include "framework/raster/TriangleRoutines.h"

using namespace Vesk;

int main()
{
    InitTriangleRoutineTable();
    const int kSize = 16;
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    TriStripTarget target{};
    target.mClipWidth = kSize;
    target.mClipHeight = kSize;
    target.mColour = TriColour{255, 255, 255, 255};
    target.mVertexColours = true;
    target.mBits = pixels.data();
    target.mPitch = kSize * 4;
    target.mFormat = PIXFMT_A8R8G8B8;
    // Two red triangles over the whole clip.
    TriVertex strip[4] = {{0, 0, 0, 0, 0xFFFF0000},
                          {kSize, 0, 1, 0, 0xFFFF0000},
                          {0, kSize, 0, 1, 0xFFFF0000},
                          {kSize, kSize, 1, 1, 0xFFFF0000}};
    RasterizeStrip(target, strip, 4);
    uint32_t centre = pixels[(kSize / 2) * kSize + kSize / 2];
    if (centre != 0xFFFF0000)
    {
        std::fprintf(stderr, "the strip left the centre at %08x\n", centre);
        return 1;
    }
    return 0;
}
