#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "FontTestSupport.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/display/SysFont.h"

using namespace Vesk;

namespace
{

// Five by seven letters, each row's bits from the left.
struct Letter
{
    char mChar;
    unsigned char mRows[7];
};

const Letter kLetters[] = {
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
};
const int kScale = 2;
const int kCellWidth = 6 * kScale;
const int kCellHeight = 7 * kScale;

// The glyph sheet: white letters on transparency, one cell each.
std::string WriteGlyphSheet(const std::string& theFolder)
{
    int count = static_cast<int>(sizeof(kLetters) / sizeof(kLetters[0]));
    int width = count * kCellWidth;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * kCellHeight, 0);
    for (int n = 0; n < count; ++n)
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < 5 * kScale; ++x)
                if (kLetters[n].mRows[y / kScale] & (0x10 >> (x / kScale)))
                    pixels[static_cast<size_t>(y) * width + n * kCellWidth + x] = 0xFFFFFFFF;
    return FontTests::WritePicture(theFolder, "letters.png", width, kCellHeight, pixels);
}

const char* kDescriptor =
    "# Gold letters over a soft shadow.\n"
    "SetDefaultPointSize 14;\n"
    "Define Letters ('Q' 'U' 'O' 'B' 'L' 'E');\n"
    "CreateHorzSpanRectList Cells (0 0 0 14) (12 12 12 12 12 12);\n"
    "CreateLayer Main; LayerSetImage Main 'letters.png'; LayerSetPointSize Main 14;\n"
    "LayerSetImageMap Main Letters Cells;\n"
    "LayerSetCharWidths Main Letters (12 12 12 12 12 12);\n"
    "LayerSetCharWidths Main (' ') (8);\n"
    "LayerSetKerningPairs Main ('LE') (-2);\n"
    "LayerSetAscent Main 14; LayerSetHeight Main 16;\n"
    "LayerSetColorMult Main (1, 0.8, 0.2, 1);\n"
    "CreateLayerFrom Shadow Main;\n"
    "LayerSetOffset Shadow (2 2); LayerSetColorMult Shadow (0 0 0 0.6); LayerSetBaseOrder Shadow -1;\n"
    "SetCharMap ('q' 'u' 'o' 'b' 'l' 'e') ('Q' 'U' 'O' 'B' 'L' 'E');\n";

void DrawScene(MemoryImage& theScene, const std::string& theFolder)
{
    theScene.CreateEmpty(160, 64);
    Graphics g(&theScene);
    g.SetColor(Color(24, 32, 64));
    g.FillRectangle(0, 0, 160, 64);

    WriteGlyphSheet(theFolder);
    std::string descriptor = FontTests::WriteText(theFolder, "letters.txt", kDescriptor);
    ImageFont letters(FontTests::TestApp(), descriptor);
    ASSERT_TRUE(letters.mDescriptor->mReady);
    letters.DrawText(&g, 6, 20, "QUOBBLE blue", Color(255, 255, 255), Rect());
    // Half the design size: the glyph sheets are rebuilt at half their size.
    letters.SetPointSize(7);
    letters.DrawText(&g, 6, 34, "QUO BLUE", Color(128, 255, 255), Rect());

    SysFont system("Arial", 12);
    system.DrawText(&g, 6, 54, "Quobble 12 pt", Color(230, 240, 255), Rect());
}

TEST(FontGolden, DescriptorFontAndSystemFontMatchGolden)
{
    std::string folder = FontTests::ScratchFolder("golden");
    MemoryImage scene;
    DrawScene(scene, folder);
    FontTests::SavePicture(scene, "fonts_actual.png");

    std::string golden = std::string(QUOBBLE_SOURCE_DIR) + "/tests/framework/graphics/fonts/golden/fonts.png";
    if (std::getenv("QUOBBLE_UPDATE_GOLDENS") != nullptr)
        FontTests::SavePicture(scene, golden);
    std::unique_ptr<ImageLib::Image> expected(ImageLib::GetPNGImage(golden));
    ASSERT_NE(expected, nullptr) << "no golden at " << golden;
    ASSERT_EQ(expected->mWidth, scene.mWidth);
    ASSERT_EQ(expected->mHeight, scene.mHeight);
    const uint32_t* actual = scene.GetPixels();
    int different = 0;
    for (int i = 0; i < scene.mWidth * scene.mHeight; ++i)
    {
        if (actual[i] != expected->mBits[i] && different++ < 5)
            ADD_FAILURE() << "pixel " << i % scene.mWidth << "," << i / scene.mWidth << std::hex << " is "
                          << actual[i] << " not " << expected->mBits[i];
    }
    EXPECT_EQ(different, 0);
}

} // namespace
