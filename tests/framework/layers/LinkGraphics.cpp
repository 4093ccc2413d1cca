// Links the picture library alone, with nothing of the display or the
// application above it, and draws with it: a fill and a stretched picture
// (which goes through the rasteriser). No picture host is set, as in any
// program without the application object.
#include <cstdint>
#include <cstdio>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureHost.h"
#include "framework/graphics/Rect.h"

using namespace Vesk;

int main()
{
    if (gPictureHost != nullptr)
        return 1;
    MemoryImage source;
    source.CreateEmpty(2, 2);
    Graphics sourceDrawing(&source);
    sourceDrawing.SetColor(Color(255, 0, 0));
    sourceDrawing.FillRectangle(0, 0, 2, 2);

    MemoryImage frame;
    frame.CreateEmpty(8, 8);
    Graphics g(&frame);
    g.SetColor(Color(0, 0, 255));
    g.FillRectangle(0, 0, 8, 8);
    g.DrawImageStretched(&source, Rect(2, 2, 4, 4), Rect(0, 0, 2, 2));

    const uint32_t* pixels = frame.GetPixels();
    // The stretch filters: the centre is red to within a step.
    uint32_t centre = pixels[4 * 8 + 4];
    if (pixels[0] != 0xFF0000FF || (centre & 0xFF00FFFF) != 0xFF000000 || ((centre >> 16) & 0xFF) < 0xF0)
    {
        std::fprintf(stderr, "corner %08x, centre %08x\n", pixels[0], centre);
        return 1;
    }
    return 0;
}
