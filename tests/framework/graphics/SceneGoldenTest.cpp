#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "PictureFixtures.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"

using namespace Vesk;

namespace
{

// A 12 x 12 frame: a dark border with a lighter rim and a soft middle.
void MakeFrame(MemoryImage& theImage)
{
    std::vector<uint32_t> aPixels(144);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 12; x++)
        {
            bool isEdge = x < 4 || x >= 8 || y < 4 || y >= 8;
            bool isRim = x == 0 || y == 0 || x == 11 || y == 11;
            aPixels[y * 12 + x] = isRim ? 0xFFF0E0A0 : (isEdge ? 0xFF805020 : 0xC0402818);
        }
    theImage.SetPixels(aPixels.data(), 12, 12, true);
}

// A round glow, black where transparent, for additive drawing.
void MakeGlow(MemoryImage& theImage)
{
    std::vector<uint32_t> aPixels(32 * 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
        {
            int d2 = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            int v = d2 >= 256 ? 0 : 255 - d2;
            aPixels[y * 32 + x] = 0xFF000000u | (v / 3) << 16 | (v / 2) << 8 | v;
        }
    theImage.SetPixels(aPixels.data(), 32, 32, true);
}

// A sprite with soft edges.
void MakeBall(MemoryImage& theImage)
{
    std::vector<uint32_t> aPixels(24 * 24);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 24; x++)
        {
            int d2 = (x - 12) * (x - 12) + (y - 12) * (y - 12);
            uint32_t a = d2 < 64 ? 255 : (d2 < 144 ? (144 - d2) * 3 : 0);
            aPixels[y * 24 + x] = a << 24 | 0xFFFFFF;
        }
    theImage.SetPixels(aPixels.data(), 24, 24, true);
}

void DrawScene(MemoryImage& theScene)
{
    TestPictures::FillSolid(theScene, 160, 120, 0xFF203040);
    MemoryImage aFrame, aGlow, aBall;
    MakeFrame(aFrame);
    MakeGlow(aGlow);
    MakeBall(aBall);

    Graphics g(&theScene);
    g.SetColor(Color(40, 90, 60));
    g.FillRectangle(0, 90, 160, 30);
    g.SetColor(Color(255, 255, 255, 96));
    g.FillRectangle(10, 10, 60, 20);
    g.DrawNineSlice(&aFrame, Rect(80, 8, 70, 50));

    g.SetTintImages(true);
    const Color aTints[] = {Color(128, 128, 128), Color(255, 80, 40), Color(60, 200, 255, 160)};
    for (int i = 0; i < 3; i++)
    {
        g.SetColor(aTints[i]);
        g.DrawImageAt(&aBall, 8 + 26 * i, 40);
    }
    g.SetTintImages(false);
    g.DrawImageAt(&aBall, 8 + 26 * 3, 40);

    g.SetDrawMode(DRAW_MODE_ADDITIVE);
    g.DrawImageAt(&aGlow, 20, 70);
    g.SetTintImages(true);
    g.SetColor(Color(255, 120, 0));
    g.DrawImageAt(&aGlow, 36, 78);
    g.SetDrawMode(DRAW_MODE_NORMAL);
    g.SetTintImages(false);

    // A clipped copy of the context: the ball and the frame cut at its edge,
    // and a fill wholly outside it that draws nothing.
    Graphics aClipped(g);
    aClipped.IntersectClip(100, 70, 40, 40);
    aClipped.DrawImageAt(&aBall, 92, 64);
    aClipped.DrawNineSlice(&aFrame, Rect(118, 88, 40, 40));
    aClipped.SetColor(Color(255, 0, 0));
    aClipped.FillRectangle(0, 0, 50, 50);
    aClipped.OutlineRectangle(100, 70, 39, 39);

    g.SetColor(Color(255, 255, 0));
    g.OutlineRectangle(2, 2, 155, 115);
}

ImageLib::Image* ToFile(MemoryImage& theImage)
{
    ImageLib::Image* aFile = new ImageLib::Image(theImage.mWidth, theImage.mHeight);
    std::copy(theImage.GetPixels(), theImage.GetPixels() + theImage.mWidth * theImage.mHeight,
              aFile->mBits);
    return aFile;
}

TEST(SceneGoldenTest, ComposedSceneMatchesGolden)
{
    MemoryImage aScene;
    DrawScene(aScene);
    std::unique_ptr<ImageLib::Image> anActual(ToFile(aScene));
    ASSERT_TRUE(ImageLib::SavePNG("scene_actual.png", anActual.get()));

    const std::string aGolden = std::string(QUOBBLE_SOURCE_DIR) +
                                "/tests/framework/graphics/golden/scene.png";
    if (std::getenv("QUOBBLE_UPDATE_GOLDENS") != nullptr)
    {
        ASSERT_TRUE(ImageLib::SavePNG(aGolden, anActual.get()));
    }
    std::unique_ptr<ImageLib::Image> anExpected(ImageLib::GetPNGImage(aGolden));
    ASSERT_NE(anExpected, nullptr) << "no golden at " << aGolden;
    ASSERT_EQ(anExpected->mWidth, anActual->mWidth);
    ASSERT_EQ(anExpected->mHeight, anActual->mHeight);
    int aDifferent = 0;
    for (int i = 0; i < anActual->mWidth * anActual->mHeight; i++)
    {
        if (anActual->mBits[i] != anExpected->mBits[i] && aDifferent++ < 5)
        {
            ADD_FAILURE() << "pixel " << i % anActual->mWidth << "," << i / anActual->mWidth
                          << std::hex << " is " << anActual->mBits[i] << " not "
                          << anExpected->mBits[i];
        }
    }
    EXPECT_EQ(aDifferent, 0);
}

} // namespace
