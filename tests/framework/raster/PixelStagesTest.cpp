// The per-pixel stages on their own: fetches, packs and blends, pinned by
// worked values.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/raster/PixelStages.h"
#include "framework/raster/SpanKernels.h"

namespace
{

using namespace Vesk;
using namespace Vesk::RasterStage;

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return (r << 16) | (g << 8) | b;
}

TriTexture MakeTexture(const std::vector<uint32_t>& thePixels, int theWidth)
{
    return TriTexture{thePixels.data(), theWidth, static_cast<int32_t>(thePixels.size())};
}

TEST(PixelStages, FixedFloorClearsFractionForBothSigns)
{
    EXPECT_EQ(FixedFloor(0x00028000u), 0x00020000u);
    EXPECT_EQ(FixedFloor(static_cast<uint32_t>(-0x8000)), 0xFFFF0000u); // -0.5 -> -1
}

TEST(PixelStages, FetchNearestBoundsOnlyByTexelCount)
{
    std::vector<uint32_t> aPixels = {1, 2, 3, 4, 5, 6}; // 3 x 2
    TriTexture t = MakeTexture(aPixels, 3);
    struct Case
    {
        int32_t u, v;
        uint32_t expected;
    } aCases[] = {
        {0, 0, 1},
        {0x2FFFF, 0x1FFFF, 6},
        {3 << 16, 0, 4},       // past the row end reads the next row
        {3 << 16, 1 << 16, 0}, // and past the last row reads nothing
        {-1, 0, 0},            // just below zero reads far ahead: nothing here
        {0, 2 << 16, 0},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(FetchNearest(t, c.u, c.v), c.expected) << c.u << "," << c.v;
}

TEST(PixelStages, FetchBilinearWorkedValues)
{
    std::vector<uint32_t> aWhite(4 * 4, 0xFFFFFFFFu);
    TriTexture white = MakeTexture(aWhite, 4);
    std::vector<uint32_t> aOne = {0xFFC86432u};
    TriTexture one = MakeTexture(aOne, 1);
    // Transparent red on the left, opaque blue on the right.
    std::vector<uint32_t> aPair = {0x00FF0000u, 0xFF0000FFu};
    TriTexture pair = MakeTexture(aPair, 2);
    struct Case
    {
        const char* name;
        const TriTexture* texture;
        int32_t u, v;
        uint32_t expected;
    } aCases[] = {
        {"texel centre", &white, 0x18000, 0x18000, 0xFEFDFDFDu},
        {"shared corner", &white, 0x20000, 0x20000, 0xFCFBFBFBu},
        {"single texel", &one, 0x8000, 0x8000, 0xFEC66331u},
        {"half way to transparent", &pair, 0x10000, 0x8000, 0x7F00007Eu},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(FetchBilinear(*c.texture, c.u, c.v), c.expected) << c.name;
}

TEST(PixelStages, FetchBilinearOutsideTapsWrapOrReadNothing)
{
    // 2 x 2: row 0 red, green; row 1 blue, white. All opaque.
    std::vector<uint32_t> aPixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    TriTexture t = MakeTexture(aPixels, 2);
    // Left of column 0 in row 1: the left taps are the last texel of row 0.
    uint32_t q = FetchBilinear(t, 0, 0x18000);
    EXPECT_GT((q >> 8) & 0xFF, 100u) << std::hex << q; // green of texel 1 shows
    // Left of column 0 in row 0: the left taps fall before the texture.
    q = FetchBilinear(t, 0, 0x8000);
    EXPECT_EQ(q >> 24, 127u) << std::hex << q;
    // Below the last row the lower taps read nothing.
    q = FetchBilinear(t, 0x8000, 0x20000);
    EXPECT_EQ(q >> 24, 127u) << std::hex << q;
}

TEST(PixelStages, Packs)
{
    EXPECT_EQ(PackR5G6B5(0xFF643219u), 0x6183u);
    EXPECT_EQ(PackX1R5G5B5(0xFF643219u), 0x30C3u);
    EXPECT_EQ(PackR5G6B5(0x00FFFFFFu), 0xFFFFu);
    EXPECT_EQ(PackX1R5G5B5(0xFFFFFFFFu), 0x7FFFu);
}

TEST(PixelStages, BlendA8R8G8B8WorkedValues)
{
    struct Case
    {
        const char* name;
        uint32_t P, a, D, expected;
    } aCases[] = {
        {"colour over a8 pixel", Rgb(50, 25, 12), 128, 0xABC73AD3u, 0xD58A3462u},
        {"over opaque black", Rgb(50, 25, 12), 128, 0xFF000000u, 0xFF32190Cu},
        {"over alpha 0 gives a - 1", Rgb(50, 25, 12), 128, 0x00123456u, 0x7F643218u},
        {"white 128 over white", Rgb(127, 127, 127), 128, 0xFFFFFFFFu, 0xFFFEFEFEu},
        {"texel alpha 100 over alpha 0", Rgb(78, 39, 19), 100, 0x00000000u, 0x63C76330u},
        {"texel alpha 100 over black", Rgb(78, 39, 19), 100, 0xFF000000u, 0xFF4E2713u},
        {"a 0 keeps colour, drops alpha", 0, 0, 0xFFFFFFFFu, 0xFEFEFEFEu},
        {"a 0 over alpha 1", 0, 0, 0x01FFFFFFu, 0x00000000u},
        // 0 over 0 would divide by zero: the pixel is left as it is.
        {"a 0 over alpha 0", 0, 0, 0x00ABCDEFu, 0x00ABCDEFu},
        // A channel equal to a over alpha 0 divides out to 256: saturated.
        {"quotient 256 saturates", Rgb(8, 9, 0), 9, 0x00000000u, 0x08E3FF00u},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(BlendA8R8G8B8(c.P, c.a, c.D), c.expected) << c.name << std::hex << " got "
                                                             << BlendA8R8G8B8(c.P, c.a, c.D);
}

// Every numerator the blend can form (below 2^17) over every coverage f.
TEST(PixelStages, ReciprocalQuotientsEqualTheDivisionForEveryNumerator)
{
    EXPECT_EQ(kReciprocals.mOf[0], 0u);
    for (uint32_t f = 1; f <= 256; ++f)
        for (uint32_t n = 0; n < (1u << 17); ++n)
        {
            uint32_t aQuotient = n / f;
            if (SaturatedQuotient(n, f) != (aQuotient > 255 ? 255 : aQuotient))
                FAIL() << n << " / " << f << " gave " << SaturatedQuotient(n, f);
        }
}

TEST(PixelStages, BlendX8AndSixteenBitWorkedValues)
{
    uint32_t aWhite128 = Rgb(127, 127, 127);
    uint32_t aColour128 = Rgb(50, 25, 12);
    EXPECT_EQ(BlendX8R8G8B8(aWhite128, 128, 0xFFFFFFFFu), 0xFFFDFDFDu);
    EXPECT_EQ(BlendX8R8G8B8(aColour128, 128, 0x00FFFFFFu), 0xFFB0978Au);
    EXPECT_EQ(BlendX8R8G8B8(0, 0, 0x00FF8001u), 0xFFFE7F00u);

    EXPECT_EQ(BlendR5G6B5(aWhite128, 128, 0xFFFF), 0xEF9Du);
    EXPECT_EQ(BlendR5G6B5(aColour128, 128, 0), 0x30C1u);
    EXPECT_EQ(BlendR5G6B5(0, 9, 0xFFFF), (29u << 11) | (59u << 5) | 29u); // black alpha 9
    EXPECT_EQ(BlendR5G6B5(0, 0, 0xFFFF), (30u << 11) | (61u << 5) | 30u);

    EXPECT_EQ(BlendX1R5G5B5(aWhite128, 128, 0xFFFF), 0x77BDu);
    EXPECT_EQ(BlendX1R5G5B5(aColour128, 128, 0), 0x1861u);
    EXPECT_EQ(BlendX1R5G5B5(aWhite128, 128, 0x8000), 0x3DEFu); // bit 15 dropped
    EXPECT_EQ(BlendX1R5G5B5(0, 0, 0x7FFF), (30u << 10) | (30u << 5) | 30u);
}

} // namespace

namespace
{

template <class Store> void CheckOpaqueSpans(uint32_t theSeed)
{
    typedef typename Store::Pixel Pixel;
    std::mt19937 aRandom(theSeed);
    std::vector<uint32_t> aPixels(13 * 7);
    for (uint32_t& p : aPixels)
        p = aRandom();
    TriTexture t = MakeTexture(aPixels, 13);
    for (int aRound = 0; aRound < 500; ++aRound)
    {
        // Steps that leave the texture on every side, and wrap.
        int32_t u = static_cast<int32_t>(aRandom() % (20 << 16)) - (4 << 16);
        int32_t v = static_cast<int32_t>(aRandom() % (12 << 16)) - (3 << 16);
        int32_t du = static_cast<int32_t>(aRandom() % 0x30000) - 0x18000;
        int32_t dv = static_cast<int32_t>(aRandom() % 0x30000) - 0x18000;
        if (aRound == 0)
            du = INT32_MAX;
        int n = static_cast<int>(aRandom() % 40);
        std::vector<Pixel> aSpan(n + 1, static_cast<Pixel>(0x12345678u));
        RasterKernel::OpaqueNearestSpan<Store>(aSpan.data(), n, u, v, du, dv, t);
        for (int i = 0; i < n; ++i)
        {
            uint32_t ui = static_cast<uint32_t>(u) + static_cast<uint32_t>(du) * i;
            uint32_t vi = static_cast<uint32_t>(v) + static_cast<uint32_t>(dv) * i;
            ASSERT_EQ(aSpan[i], Store::Scalar(FetchNearest(t, static_cast<int32_t>(ui), static_cast<int32_t>(vi))))
                << "round " << aRound << " pixel " << i;
        }
        ASSERT_EQ(aSpan[n], static_cast<Pixel>(0x12345678u));
    }
}

TEST(SpanKernels, OpaqueNearestSpansMatchThePerPixelFetch)
{
    CheckOpaqueSpans<RasterKernel::Store32>(11);
    CheckOpaqueSpans<RasterKernel::Store565>(12);
    CheckOpaqueSpans<RasterKernel::Store555>(13);
    // The stores are the routines' own packs.
    EXPECT_EQ(RasterKernel::Store32::Scalar(0x00123456), 0xFF123456u);
    EXPECT_EQ(RasterKernel::Store565::Scalar(0xFF643219), 0x6183u);
    EXPECT_EQ(RasterKernel::Store555::Scalar(0xFF643219), 0x30C3u);
}

TEST(SpanKernels, BilinearEightMatchesTheScalarFetch)
{
    std::mt19937 aRandom(21);
    std::vector<uint32_t> aPixels(9 * 6);
    for (uint32_t& p : aPixels)
        p = aRandom();
    TriTexture t = MakeTexture(aPixels, 9);
    int aBatches = 0;
    for (int aRound = 0; aRound < 2000; ++aRound)
    {
        // Around and beyond every edge, with steps that wrap.
        int32_t u = static_cast<int32_t>(aRandom() % (14 << 16)) - (3 << 16);
        int32_t v = static_cast<int32_t>(aRandom() % (10 << 16)) - (2 << 16);
        int32_t du = static_cast<int32_t>(aRandom() % 0x40000) - 0x20000;
        int32_t dv = static_cast<int32_t>(aRandom() % 0x40000) - 0x20000;
        if (aRound == 0)
            dv = INT32_MIN;
        uint32_t aSamples[8];
        if (!RasterKernel::FetchBilinearEight(t, u, v, du, dv, aSamples))
            continue; // no AVX2 here: the walk fetches pixel by pixel
        ++aBatches;
        for (int k = 0; k < 8; ++k)
        {
            int32_t uk = static_cast<int32_t>(static_cast<uint32_t>(u) + static_cast<uint32_t>(du) * k);
            int32_t vk = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(dv) * k);
            ASSERT_EQ(aSamples[k], FetchBilinear(t, uk, vk)) << "round " << aRound << " lane " << k;
        }
    }
    RecordProperty("batches", aBatches);
}

} // namespace
