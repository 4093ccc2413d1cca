// The older font metrics file over arbitrary bytes, read beside a 24 x 12
// glyph picture, then measured and drawn, also scaled.
#include <cstdint>

#include "framework/app/VeskAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    static Vesk::VeskAppBase* app = new Vesk::VeskAppBase();
    (void)app;
    ScratchFile file(theData, theSize, "metrics.txt");
    if (!file.Written())
        return 0;
    Vesk::MemoryImage glyphs;
    glyphs.CreateEmpty(24, 12);
    uint32_t* pixels = glyphs.GetPixels();
    for (int i = 0; i < 24 * 12; ++i)
        pixels[i] = i % 3 ? 0xFFFFFFFF : 0x80FF0000;
    Vesk::ImageFont font(&glyphs, file.Path());
    Vesk::MemoryImage canvas;
    canvas.CreateEmpty(64, 32);
    Vesk::Graphics g(&canvas);
    const char* text = "abc AbC xyz";
    font.TextWidth(text);
    font.DrawText(&g, 1, 14, text, Vesk::Color(255, 255, 255), Vesk::Rect(0, 0, 64, 32));
    font.SetScale(1.5);
    font.DrawText(&g, 1, 28, text, Vesk::Color(200, 100, 50, 128), Vesk::Rect(0, 0, 64, 32));
    return 0;
}
