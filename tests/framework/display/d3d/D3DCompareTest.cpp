// One scene drawn through the 3D renderer into the draw surface and through
// the software drawing into a memory picture: the two must agree. Fills and
// unscaled pictures match within 4 levels per channel; in the stretched and
// rotated areas at most 3% of the pixels may differ by more than 24 levels
// (edge coverage and sampling differ between the two rasterisers). Both
// pictures are written as PNG beside the test's temporary files.
#include "D3DFixture.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

using namespace Vesk;

namespace
{
const int kWidth = 160;
const int kHeight = 120;

// A 48 x 32 picture: a colour gradient with a see-through right third and
// a transparent corner.
std::unique_ptr<MemoryImage> TestPicture(VeskAppBase* theApp)
{
    auto aImage = std::make_unique<MemoryImage>(theApp);
    std::vector<uint32_t> aPixels(48 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
        {
            uint32_t aAlpha = x >= 32 ? 0x80 : 0xFF;
            if (x < 8 && y < 8)
                aAlpha = 0;
            aPixels[y * 48 + x] = aAlpha << 24 | (x * 5) << 16 | (y * 8) << 8 | 0x40;
        }
    aImage->SetPixels(aPixels.data(), 48, 32, true);
    return aImage;
}

struct Scene
{
    Rect mFill{0, 0, kWidth, kHeight};
    Rect mBox{8, 70, 60, 40};
    int mGlowX = 40, mGlowY = 60;
    int mPictureX = 8, mPictureY = 8;
    Rect mStretch{80, 8, 72, 48};
    float mRotatedX = 96, mRotatedY = 66;
    double mAngle = 0.5;
};

bool WritePng(const std::vector<uint32_t>& thePixels, const std::string& thePath)
{
    DDrawHost::Frame aFrame;
    aFrame.mWidth = kWidth;
    aFrame.mHeight = kHeight;
    for (uint32_t aPixel : thePixels)
        aFrame.mPixels.push_back(0xFF000000 | aPixel);
    return DDrawHost::WriteFramePng(aFrame, thePath);
}

class Compare : public D3DTest::D3DFixture
{
};

TEST_F(Compare, SceneAgreesWithTheSoftwareDrawing)
{
    Scene s;
    auto aPicture = TestPicture(mApp.get());
    Rect aAll(0, 0, 48, 32);
    Rect aClip(0, 0, kWidth, kHeight);
    const Color aWhite(255, 255, 255);

    D3DInterface& aRenderer = Open3D(kWidth, kHeight);
    aRenderer.FillRectangle(s.mFill, Color(20, 30, 60), DRAW_MODE_NORMAL);
    aRenderer.FillRectangle(s.mBox, Color(200, 40, 40, 160), DRAW_MODE_NORMAL);
    aRenderer.DrawImage(aPicture.get(), static_cast<float>(s.mGlowX), static_cast<float>(s.mGlowY), aAll, aWhite,
                        DRAW_MODE_ADDITIVE, false);
    aRenderer.DrawImage(aPicture.get(), static_cast<float>(s.mPictureX), static_cast<float>(s.mPictureY), aAll,
                        aWhite, DRAW_MODE_NORMAL, false);
    aRenderer.DrawImageStretched(s.mStretch, aAll, aPicture.get(), aClip, aWhite, DRAW_MODE_NORMAL, true, false);
    aRenderer.DrawImageRotated(aPicture.get(), s.mRotatedX, s.mRotatedY, aClip, Color(255, 255, 255, 200),
                               DRAW_MODE_NORMAL, 24, 16, aAll, s.mAngle);
    aRenderer.FinishScene();
    int w = 0, h = 0;
    std::vector<uint32_t> a3D = ReadDrawSurface(w, h);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);

    MemoryImage aCanvas(mApp.get());
    aCanvas.CreateEmpty(kWidth, kHeight);
    aCanvas.FillRectangle(s.mFill, Color(20, 30, 60), DRAW_MODE_NORMAL);
    aCanvas.FillRectangle(s.mBox, Color(200, 40, 40, 160), DRAW_MODE_NORMAL);
    aCanvas.DrawImageAt(aPicture.get(), s.mGlowX, s.mGlowY, aAll, aWhite, DRAW_MODE_ADDITIVE);
    aCanvas.DrawImageAt(aPicture.get(), s.mPictureX, s.mPictureY, aAll, aWhite, DRAW_MODE_NORMAL);
    aCanvas.DrawImageStretched(aPicture.get(), s.mStretch, aAll, aClip, aWhite, DRAW_MODE_NORMAL, true);
    aCanvas.DrawImageRotated(aPicture.get(), s.mRotatedX, s.mRotatedY, aAll, aClip, Color(255, 255, 255, 200),
                             DRAW_MODE_NORMAL, s.mAngle, 24, 16);
    std::vector<uint32_t> a2D(aCanvas.GetPixels(), aCanvas.GetPixels() + kWidth * kHeight);
    for (uint32_t& aPixel : a2D)
        aPixel &= 0xFFFFFF;

    std::string aFolder = ::testing::TempDir();
    EXPECT_TRUE(WritePng(a3D, aFolder + "quobble-d3d-scene-3d.png"));
    EXPECT_TRUE(WritePng(a2D, aFolder + "quobble-d3d-scene-2d.png"));

    auto Difference = [&](int x, int y) {
        uint32_t p = a3D[y * kWidth + x], q = a2D[y * kWidth + x];
        int aMax = 0;
        for (int aShift = 0; aShift <= 16; aShift += 8)
            aMax = std::max(aMax, std::abs(static_cast<int>((p >> aShift) & 0xFF) - static_cast<int>((q >> aShift) & 0xFF)));
        return aMax;
    };
    // the rotated picture's bounding box (radius of the 48 x 32 picture about its centre)
    auto InRotated = [&](int x, int y) {
        float dx = x - (s.mRotatedX + 24), dy = y - (s.mRotatedY + 16);
        return dx * dx + dy * dy <= 30.0f * 30.0f;
    };
    auto InStretch = [&](int x, int y) {
        return x >= s.mStretch.mX && x < s.mStretch.mX + s.mStretch.mWidth && y >= s.mStretch.mY &&
               y < s.mStretch.mY + s.mStretch.mHeight;
    };
    int aSampled = 0, aSampledMisses = 0, aExactMisses = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            int d = Difference(x, y);
            if (InRotated(x, y) || InStretch(x, y))
            {
                ++aSampled;
                aSampledMisses += d > 24;
            }
            else if (d > 4)
            {
                ++aExactMisses;
                if (aExactMisses < 10)
                    ADD_FAILURE() << "pixel " << x << "," << y << " 3D " << std::hex << a3D[y * kWidth + x] << " 2D "
                                  << a2D[y * kWidth + x];
            }
        }
    EXPECT_EQ(aExactMisses, 0);
    EXPECT_LE(aSampledMisses * 100, aSampled * 3) << aSampledMisses << " of " << aSampled;
}
}
