#include <gtest/gtest.h>

#include <ddraw.h>

#include <cstring>
#include <memory>

#include "FontTestSupport.h"
#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/display/SysFont.h"

using namespace Vesk;

namespace
{

LOGFONTA DescriptionOf(const SysFont& theFont)
{
    LOGFONTA description;
    memset(&description, 0, sizeof(description));
    EXPECT_EQ(GetObjectA(theFont.mGdiFont, sizeof(LOGFONTA), &description), 60);
    return description;
}

TEST(SysFont, TwelvePointsAreSixteenPixels)
{
    FontTests::TestApp();
    SysFont font("Arial", 12);
    LOGFONTA description = DescriptionOf(font);
    EXPECT_EQ(description.lfHeight, -16);
    EXPECT_EQ(description.lfWeight, FW_NORMAL);
    EXPECT_EQ(description.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(description.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_EQ(description.lfQuality, ANTIALIASED_QUALITY);
    EXPECT_STREQ(description.lfFaceName, "Arial");
    EXPECT_EQ(font.GetHeight(), 16);
    EXPECT_GT(font.GetAscent(), 10);
    EXPECT_LT(font.GetAscent(), 16);
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetLineSpacingOffset(), 0);

    SysFont bold("Arial", 12, true, true, true);
    LOGFONTA boldDescription = DescriptionOf(bold);
    EXPECT_EQ(boldDescription.lfWeight, FW_BOLD);
    EXPECT_EQ(boldDescription.lfItalic, 1);
    EXPECT_EQ(boldDescription.lfUnderline, 1);
    EXPECT_GT(bold.TextWidth("Bold words"), font.TextWidth("Bold words"));
}

TEST(SysFont, SecondFormTakesTheWindowResolution)
{
    setenv("QUOBBLE_SCREEN_DPI", "120", 1);
    SysFont font(FontTests::TestApp(), "Tahoma", 12, ANSI_CHARSET);
    unsetenv("QUOBBLE_SCREEN_DPI");
    EXPECT_EQ(DescriptionOf(font).lfHeight, -20);
    EXPECT_EQ(font.GetHeight(), 20);
}

TEST(SysFont, WidthsHaveNoKerning)
{
    FontTests::TestApp();
    SysFont font("Arial", 12);
    EXPECT_EQ(font.CharWidthKerned('V', 'A'), font.CharWidth('V'));
    EXPECT_EQ(font.TextWidth("AV"), font.CharWidth('A') + font.CharWidth('V'));
    EXPECT_GT(font.TextWidth("Hello"), 20);
    EXPECT_EQ(font.TextWidth(""), 0);
}

TEST(SysFont, CombineRenderings)
{
    const uint32_t cases[][3] = {
        {0xFF123456, 0xFF123456, 0xFF123456}, // the same on both: opaque
        {0x00FFFFFF, 0x00000000, 0x00000000}, // untouched: transparent
        {0x00FF7F7F, 0x00800000, 0x80FF0000}, // red at half coverage
        {0x0000FF80, 0x00000000, 0x00000000}, // channels without coverage take 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(SysFont::CombineRenderings(c[0], c[1]), c[2]) << std::hex << c[0] << " " << c[1];
}

int CountAlpha(MemoryImage& theImage, int theLow, int theHigh)
{
    int count = 0;
    const uint32_t* pixels = theImage.GetPixels();
    for (int i = 0; i < theImage.mWidth * theImage.mHeight; ++i)
    {
        int alpha = static_cast<int>(pixels[i] >> 24);
        count += alpha >= theLow && alpha <= theHigh;
    }
    return count;
}

TEST(SysFont, DrawsIntoAMemoryPicture)
{
    FontTests::TestApp();
    SysFont font("Arial", 12);
    MemoryImage picture;
    picture.CreateEmpty(80, 24);
    Graphics g(&picture);
    font.DrawText(&g, 2, 16, "Quobble", Color(200, 40, 40), Rect(0, 0, 80, 24));

    int opaque = 0;
    int partial = 0;
    const uint32_t* pixels = picture.GetPixels();
    for (int i = 0; i < 80 * 24; ++i)
    {
        int alpha = static_cast<int>(pixels[i] >> 24);
        int red = (pixels[i] >> 16) & 0xFF;
        int green = (pixels[i] >> 8) & 0xFF;
        if (alpha >= 250)
        {
            ++opaque;
            EXPECT_NEAR(red, 200, 6) << i;
            EXPECT_NEAR(green, 40, 6) << i;
        }
        else if (alpha >= 96)
        {
            ++partial;
            // The colour of an anti-aliased edge is restored by its coverage.
            EXPECT_NEAR(red, 200, 16) << i;
            EXPECT_NEAR(green, 40, 16) << i;
        }
    }
    EXPECT_GT(opaque, 20);
    EXPECT_GT(partial, 5);
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[80 * 24 - 1], 0u);
    EXPECT_GT(CountAlpha(picture, 0, 0), 80 * 24 / 2);
}

TEST(SysFont, CloneDrawsWithoutTheShadow)
{
    FontTests::TestApp();
    SysFont font("Arial", 12);
    font.mDropShadow = true;
    font.mOverstrikeBold = true;
    std::unique_ptr<Font> clone(font.Clone());
    SysFont* copy = static_cast<SysFont*>(clone.get());
    EXPECT_FALSE(copy->mDropShadow);
    EXPECT_FALSE(copy->mOverstrikeBold);
    EXPECT_NE(copy->mGdiFont, font.mGdiFont);
    EXPECT_EQ(copy->GetHeight(), font.GetHeight());
    EXPECT_EQ(copy->GetAscent(), font.GetAscent());

    MemoryImage shadowed;
    shadowed.CreateEmpty(60, 20);
    MemoryImage plain;
    plain.CreateEmpty(60, 20);
    Graphics shadowedGraphics(&shadowed);
    Graphics plainGraphics(&plain);
    font.DrawText(&shadowedGraphics, 0, 14, "Hi", Color(255, 255, 255), Rect());
    copy->DrawText(&plainGraphics, 0, 14, "Hi", Color(255, 255, 255), Rect());
    EXPECT_GT(CountAlpha(shadowed, 1, 255), CountAlpha(plain, 1, 255));
}

TEST(SysFont, NothingIntoTheNullPicture)
{
    FontTests::TestApp();
    SysFont font("Arial", 12);
    Graphics g;
    font.DrawText(&g, 0, 10, "Hi", Color(255, 255, 255), Rect(0, 0, 10, 10));
}

// A surface picture over a 64 x 24 offscreen surface of the DirectDraw stand-in.
class SurfaceText : public testing::Test
{
protected:
    void SetUp() override
    {
        FontTests::TestApp();
        mModule = LoadLibraryA("ddraw.dll");
        ASSERT_NE(mModule, nullptr);
        auto create = reinterpret_cast<DirectDrawCreateFunc>(
            reinterpret_cast<void*>(GetProcAddress(mModule, "DirectDrawCreate")));
        ASSERT_NE(create, nullptr);
        ASSERT_EQ(create(nullptr, &mDraw, nullptr), DD_OK);
        mDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
        DDSURFACEDESC desc;
        memset(&desc, 0, sizeof(desc));
        desc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 64;
        desc.dwHeight = 24;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        ASSERT_EQ(mDraw->CreateSurface(&desc, &mSurface, nullptr), DD_OK);
        mImage = std::make_unique<DDImage>(nullptr);
        ASSERT_EQ(mImage->AttachSurface(mSurface), DD_OK);
    }
    void TearDown() override
    {
        mImage.reset();
        if (mSurface)
            mSurface->Release();
        if (mDraw)
            mDraw->Release();
        if (mModule)
            FreeLibrary(mModule);
    }
    // Counts the pixels of the surface that are not black, left and right of x 32.
    void CountInk(int& theLeft, int& theRight, int& theFullRed)
    {
        theLeft = theRight = theFullRed = 0;
        DDSURFACEDESC desc;
        memset(&desc, 0, sizeof(desc));
        desc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        ASSERT_EQ(mSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        ASSERT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 64; ++x)
            {
                uint32_t pixel = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(desc.lpSurface) +
                                                             y * desc.lPitch)[x];
                if ((pixel & 0xFFFFFF) == 0)
                    continue;
                (x < 32 ? theLeft : theRight)++;
                theFullRed += (pixel & 0xFFFFFF) == 0xFF0000;
                EXPECT_EQ(pixel & 0xFFFF, 0u) << "only red is drawn";
            }
        mSurface->Unlock(nullptr);
    }

    HMODULE mModule = nullptr;
    IDirectDraw* mDraw = nullptr;
    IDirectDrawSurface* mSurface = nullptr;
    std::unique_ptr<DDImage> mImage;
};

TEST_F(SurfaceText, TextIsOpaqueAndClipped)
{
    SysFont font("Arial", 12);
    Graphics g(mImage.get());
    font.DrawText(&g, 0, 16, "WWWWWWWWWW", Color(255, 0, 0, 128), Rect(0, 0, 32, 24));
    int left, right, fullRed;
    CountInk(left, right, fullRed);
    EXPECT_GT(left, 20);
    EXPECT_EQ(right, 0);
    EXPECT_GT(fullRed, 5) << "GDI text takes no alpha";

    // The clip of one draw does not stay with the surface's device context.
    font.DrawText(&g, 0, 16, "WWWWWWWWWW", Color(255, 0, 0), Rect(0, 0, 64, 24));
    CountInk(left, right, fullRed);
    EXPECT_GT(right, 20);
}

} // namespace
