// The geometric surface draws: the rotation's column limits and on-texel
// weights, its additive tint factor, the nearest stretch (plain, mirrored,
// transparent and black texels), a transformed draw through the
// rasteriser, and the coverage weights of the span fill.
#include "SurfaceFixture.h"

#include <functional>
#include <string>

#include "framework/raster/TriangleRoutines.h"
#include "framework/services/FloatMatrix3.h"

using namespace Vesk;

namespace
{
class SurfaceTransformed : public SurfaceTest::SurfaceFixture
{
protected:
    // Which pixels differ from theBackground, as a row-by-row picture of
    // the values found.
    static std::vector<uint32_t> Changed(const std::vector<uint32_t>& theValues, uint32_t theBackground)
    {
        std::vector<uint32_t> aChanged;
        for (uint32_t aValue : theValues)
            aChanged.push_back(aValue == theBackground ? 0 : aValue);
        return aChanged;
    }
};

std::vector<uint32_t> Rows(int theWidth, int theHeight, int theFromX, int theToX, int theRows, uint32_t theValue)
{
    std::vector<uint32_t> aValues(static_cast<size_t>(theWidth) * theHeight, 0);
    for (int y = 0; y < theRows; ++y)
        for (int x = theFromX; x <= theToX; ++x)
            aValues[static_cast<size_t>(y) * theWidth + x] = theValue;
    return aValues;
}
}

TEST_F(SurfaceTransformed, RotationAtAngleZeroKeepsItsColumnLimits)
{
    // angle 0 from a 10 x 3 white source: columns 1 to 8, and rows while
    // the source row stays below the last one
    struct Case
    {
        DDrawHost::DesktopFormat mFormat;
        int mMode;
        uint32_t mValue;
    };
    const Case kCases[] = {
        // an on-texel sample weighs 254/256: the destination keeps 2/256
        {DDrawHost::DESKTOP_32, DRAW_MODE_NORMAL, 0x00FDFDFD},
        // in 565 the destination's share (inv >> 3) is 0
        {DDrawHost::DESKTOP_16_565, DRAW_MODE_NORMAL, 0xFFFF},
        // additive white uses the factor 255, so 253 becomes 252
        {DDrawHost::DESKTOP_32, DRAW_MODE_ADDITIVE, 0x00FCFCFC},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mValue);
        Ready(c.mFormat);
        auto aDest = SurfacePicture(12, 4, 0);
        auto aSource = Picture(std::vector<uint32_t>(30, 0xFFFFFFFF), 10);
        aDest->DrawImageRotated(aSource.get(), 0, 0, Rect(0, 0, 10, 3), Rect(0, 0, 12, 4), gWhiteColor, c.mMode, 0.0,
                                0, 0);
        std::vector<unsigned char> aPadding;
        EXPECT_EQ(SurfaceValues(*aDest, &aPadding), Rows(12, 4, 1, 8, 2, c.mValue));
        EXPECT_EQ(aPadding, std::vector<unsigned char>(aPadding.size(), 0));
        EXPECT_EQ(aDest->mBits, nullptr) << "the surface draw leaves the surface as the only copy";
    }
}

TEST_F(SurfaceTransformed, QuarterTurnStaysInsideTheSource)
{
    Ready(DDrawHost::DESKTOP_16_565);
    auto aDest = SurfacePicture(16, 16, 0);
    auto aSource = Picture(std::vector<uint32_t>(64, 0xFFFFFFFF), 8);
    // every sample is opaque white: anything read outside the source
    // (zeroed memory) would darken a pixel below the on-texel value
    aDest->DrawImageRotated(aSource.get(), 4, 4, Rect(0, 0, 8, 8), Rect(0, 0, 16, 16), gWhiteColor,
                            DRAW_MODE_NORMAL, 1.5707963267948966, 4, 4);
    int aDrawn = 0;
    for (uint32_t aValue : SurfaceValues(*aDest))
    {
        EXPECT_TRUE(aValue == 0 || aValue == 0xFFFF) << std::hex << aValue;
        aDrawn += aValue != 0;
    }
    EXPECT_GT(aDrawn, 20);
}

TEST_F(SurfaceTransformed, NearestStretch)
{
    struct Case
    {
        const char* mName;
        std::vector<uint32_t> mSource; // two pixels
        bool mMirrored;
        int mMode;
        std::vector<uint32_t> mExpected; // four pixels over 0x00102030
    };
    const Case kCases[] = {
        {"Plain", {0xFFFF0000, 0xFF0000FF}, false, DRAW_MODE_NORMAL,
         {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF}},
        // the first source column lands in the rightmost column
        {"Mirrored", {0xFFFF0000, 0xFF0000FF}, true, DRAW_MODE_NORMAL,
         {0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000}},
        {"TransparentTexelKeepsTheDestination", {0x00FF0000, 0xFF0000FF}, false, DRAW_MODE_NORMAL,
         {0x00102030, 0x00102030, 0xFF0000FF, 0xFF0000FF}},
        {"AdditiveBlackAndTransparentKeepIt", {0x00FFFFFF, 0xFF000000}, false, DRAW_MODE_ADDITIVE,
         {0x00102030, 0x00102030, 0x00102030, 0x00102030}},
        {"AdditiveSaturates", {0xFFF00000, 0xFF0000F0}, true, DRAW_MODE_ADDITIVE,
         {0x001020FF, 0x001020FF, 0x00FF2030, 0x00FF2030}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        Ready(DDrawHost::DESKTOP_32);
        auto aDest = SurfacePicture(4, 1, 0x00102030);
        // a picture with partial alpha has no surface, so no blit is made
        MemoryImage aSource(nullptr);
        aSource.SetPixels(c.mSource.data(), 2, 1, true);
        if (c.mMirrored)
            aDest->DrawImageStretchedMirrored(&aSource, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1),
                                              gWhiteColor, c.mMode, true);
        else
            aDest->DrawImageStretched(&aSource, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), gWhiteColor,
                                      c.mMode, true);
        EXPECT_EQ(SurfaceValues(*aDest), c.mExpected);
    }
}

TEST_F(SurfaceTransformed, TransformedDrawGoesThroughTheRasteriser)
{
    InitTriangleRoutineTable();
    for (auto aFormat : {DDrawHost::DESKTOP_16_565, DDrawHost::DESKTOP_16_555, DDrawHost::DESKTOP_32})
    {
        SCOPED_TRACE(aFormat);
        Ready(aFormat);
        auto aDest = SurfacePicture(6, 6, 0);
        auto aSource = Picture(std::vector<uint32_t>(4, 0xFFFFFFFF), 2);
        FloatMatrix3 anIdentity;
        anIdentity.SetIdentity();
        // the source rectangle is centred on the matrix origin at (3, 3)
        aDest->DrawImageTransformed(aSource.get(), 3, 3, anIdentity, Rect(0, 0, 6, 6), gWhiteColor,
                                    DRAW_MODE_NORMAL, Rect(0, 0, 2, 2), false);
        std::vector<uint32_t> aValues = SurfaceValues(*aDest);
        uint32_t aWhite = aFormat == DDrawHost::DESKTOP_32 ? 0x00FFFFFF
                                                            : (aFormat == DDrawHost::DESKTOP_16_565 ? 0xFFFF : 0x7FFF);
        std::vector<uint32_t> aWanted(36, 0);
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 4; ++x)
                aWanted[static_cast<size_t>(y) * 6 + x] = aWhite;
        for (uint32_t& aValue : aValues)
            aValue &= 0x00FFFFFF;
        EXPECT_EQ(aValues, aWanted);
    }
}

TEST_F(SurfaceTransformed, CoverageWeights)
{
    Ready(DDrawHost::DESKTOP_32);
    auto aDest = SurfacePicture(3, 1, 0);
    // mask 0 leaves the pixel, 255 gives the full weight 255, 127 half
    const unsigned char kMask[3] = {0, 255, 127};
    Span aSpan = {0, 0, 3};
    aDest->FillSpansWithCoverage(&aSpan, 1, gWhiteColor, DRAW_MODE_NORMAL, kMask, 0, 0, 3, 0);
    EXPECT_EQ(SurfaceValues(*aDest), (std::vector<uint32_t>{0, 0x00FDFDFD, 0x007E7E7E}));
}

TEST_F(SurfaceTransformed, SubpixelPositionBlendsNeighbouringTexels)
{
    // drawn half a pixel right: columns 1 to 3 sample between two texels
    // (weights 0x7FFE and 0x8000), over opaque, partly transparent and
    // transparent texels
    const std::vector<uint32_t> kSource = {0xFFFF0000, 0x800000FF, 0xFF00FF00, 0x00000000,
                                           0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    struct Case
    {
        DDrawHost::DesktopFormat mFormat;
        uint32_t mBackground;
        std::vector<uint32_t> mExpected;
    };
    const Case kCases[] = {
        {DDrawHost::DESKTOP_32, 0x00102030, {0x00102030, 0x0082084B, 0x0004864A, 0x00088E18, 0x00102030}},
        {DDrawHost::DESKTOP_16_565, 0x1234, {0x1234, 0x788C, 0x046C, 0x0CEA, 0x1234}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.mBackground);
        Ready(c.mFormat);
        auto aDest = SurfacePicture(5, 1, c.mBackground);
        auto aSource = Picture(kSource, 4);
        aDest->DrawImageAtSubpixel(aSource.get(), 0.5f, 0.0f, Rect(0, 0, 4, 2), Rect(0, 0, 5, 1), gWhiteColor,
                                   DRAW_MODE_NORMAL);
        EXPECT_EQ(SurfaceValues(*aDest), c.mExpected);
    }
}

TEST_F(SurfaceTransformed, PaletteSourcesDrawLikeTheirPixels)
{
    // every path that reads a palette picture through its index bytes
    using Draw = std::function<void(DDImage& theDest, DDImage& theSource)>;
    const Draw kDraws[] = {
        [](DDImage& d, DDImage& s) { d.SurfaceDrawImage(&s, 1, 1, Rect(1, 0, 5, 4), gWhiteColor); },
        [](DDImage& d, DDImage& s) { d.SurfaceDrawImage(&s, 0, 0, Rect(0, 0, 6, 4), Color(100, 200, 50, 180)); },
        [](DDImage& d, DDImage& s) { d.SurfaceDrawImageAdditive(&s, 2, 1, Rect(0, 0, 6, 4), gWhiteColor); },
        [](DDImage& d, DDImage& s) { d.SurfaceDrawImageMirrored(&s, 1, 2, Rect(0, 1, 6, 3), gWhiteColor); },
        [](DDImage& d, DDImage& s) {
            d.DrawImageRotated(&s, 1.5f, 0.5f, Rect(0, 0, 6, 4), Rect(0, 0, 8, 6), gWhiteColor, DRAW_MODE_NORMAL, 0.3,
                               3, 2);
        },
        [](DDImage& d, DDImage& s) {
            d.DrawImageStretched(&s, Rect(0, 0, 8, 6), Rect(0, 0, 6, 4), Rect(0, 0, 8, 6), Color(255, 128, 0),
                                 DRAW_MODE_NORMAL, true);
        },
    };
    std::vector<uint32_t> aPixels;
    for (int i = 0; i < 24; ++i)
        aPixels.push_back(i % 5 == 0 ? 0x00000000u : ((i % 3 == 0 ? 0x80u : 0xFFu) << 24) | (i * 0x0A0B0C));
    for (auto aFormat : {DDrawHost::DESKTOP_16_565, DDrawHost::DESKTOP_32})
        for (size_t k = 0; k < std::size(kDraws); ++k)
        {
            SCOPED_TRACE(std::to_string(aFormat) + " draw " + std::to_string(k));
            Ready(aFormat);
            auto aPlainDest = SurfacePicture(8, 6, 0x4321);
            auto aPaletteDest = SurfacePicture(8, 6, 0x4321);
            auto aPlain = Picture(aPixels, 6);
            auto aPalette = Picture(aPixels, 6);
            ASSERT_TRUE(aPalette->Palletize());
            ASSERT_EQ(aPalette->mBits, nullptr);
            kDraws[k](*aPlainDest, *aPlain);
            kDraws[k](*aPaletteDest, *aPalette);
            EXPECT_EQ(SurfaceValues(*aPaletteDest), SurfaceValues(*aPlainDest));
            EXPECT_EQ(aPalette->mBits, nullptr) << "the palette form is kept";
        }
}

TEST_F(SurfaceTransformed, ChannelOrderOtherThanRgbBlendsPerChannel)
{
    // blue above red: the packed forms do not apply
    Ready(DDrawHost::DESKTOP_32, true);
    ASSERT_FALSE(gDisplayRGBOrder);
    auto aDest = SurfacePicture(3, 1, 0x00FFFFFF);
    // straight (volatile) red at alpha 128: red sits in the low byte here
    auto aRed = Picture({0x80FF0000}, 1);
    aRed->SetVolatile(true);
    aDest->SurfaceDrawImage(aRed.get(), 0, 0, Rect(0, 0, 1, 1), gWhiteColor);
    // the same red, rotated onto an on-texel position: 254/256 of it and
    // 2/256 of the white below
    auto aSolid = Picture(std::vector<uint32_t>(9, 0xFFFF0000), 3);
    aDest->DrawImageRotated(aSolid.get(), 0, 0, Rect(0, 0, 3, 3), Rect(1, 0, 1, 1), gWhiteColor, DRAW_MODE_NORMAL,
                            0.0, 0, 0);
    EXPECT_EQ(SurfaceValues(*aDest), (std::vector<uint32_t>{0x007F7FFE, 0x000101FE, 0x00FFFFFF}));
}
