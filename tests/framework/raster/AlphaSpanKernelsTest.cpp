// The whole-span texture-alpha routines of the 32-bit layouts, nearest and
// filtered, against their own per-pixel operation: every texel alpha over
// every destination alpha, then random spans that leave the texture and end
// inside a group of eight.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RasterTestSupport.h"
#include "framework/raster/PixelOps.h"

namespace
{

using namespace Vesk;
using namespace Vesk::RasterOps;

template <class Op> struct SpanCheck
{

    // Draws n pixels from (u, v) by the span and by Apply, one pixel past
    // the span holding a sentinel in both.
    static void Compare(const TriTexture& t, const std::vector<uint32_t>& theDest, int32_t u, int32_t v,
                        int32_t du, int32_t dv, const char* theWhat)
    {
        int64_t n = static_cast<int64_t>(theDest.size());
        std::vector<uint32_t> aSpan, aPixels;
        Op anOp(&t, nullptr);
        RasterTest::DrawSpanBothWays(anOp, theDest, u, v, du, dv, aSpan, aPixels);
        for (int64_t i = 0; i <= n; ++i)
            ASSERT_EQ(aSpan[i], aPixels[i]) << std::hex << theWhat << " pixel " << std::dec << i << " over "
                                            << std::hex << theDest[i < n ? i : 0];
    }

    static void EveryAlphaPair(std::mt19937& theRandom)
    {
        // Texel x has alpha x; the colours include both extremes.
        std::vector<uint32_t> aTexels(256);
        for (uint32_t x = 0; x < 256; ++x)
            aTexels[x] = (x << 24) | (x % 3 == 0 ? 0xFFFFFFu : x % 3 == 1 ? 0u : theRandom() & 0xFFFFFFu);
        TriTexture t{aTexels.data(), 256, 256};
        for (uint32_t da = 0; da < 256; ++da)
        {
            std::vector<uint32_t> aDest(256);
            for (uint32_t& d : aDest)
                d = (da << 24) | (theRandom() & 0xFFFFFFu);
            Compare(t, aDest, 0x8000, 0x8000, 0x10000, 0, "alpha pairs");
            if (::testing::Test::HasFailure())
                return;
        }
    }

    static void RandomSpans(std::mt19937& theRandom)
    {
        std::vector<uint32_t> aTexels(11 * 7);
        for (uint32_t& p : aTexels)
        {
            // Mostly the thresholds' neighbourhoods and the opaque run.
            const uint32_t kAlphas[] = {0, 8, 9, 128, 239, 240, 255};
            uint32_t a = theRandom() % 2 ? kAlphas[theRandom() % 7] : theRandom() % 256;
            p = (a << 24) | (theRandom() & 0xFFFFFFu);
        }
        TriTexture t{aTexels.data(), 11, static_cast<int32_t>(aTexels.size())};
        for (int aRound = 0; aRound < 3000; ++aRound)
        {
            int32_t u = static_cast<int32_t>(theRandom() % (18 << 16)) - (4 << 16);
            int32_t v = static_cast<int32_t>(theRandom() % (12 << 16)) - (3 << 16);
            int32_t du = static_cast<int32_t>(theRandom() % 0x30000) - 0x18000;
            int32_t dv = static_cast<int32_t>(theRandom() % 0x30000) - 0x18000;
            if (aRound % 3 == 0)
                du = 0x10000, dv = 0; // long runs of neighbouring texels
            std::vector<uint32_t> aDest(theRandom() % 40);
            bool anOpaqueRow = aRound % 2 == 0;
            for (uint32_t& d : aDest)
                d = anOpaqueRow ? 0xFF000000u | theRandom() : theRandom();
            Compare(t, aDest, u, v, du, dv, "random span");
            if (::testing::Test::HasFailure())
                return;
        }
    }
};

template <class L, class Blend> void CheckBothSamplers(uint32_t theSeed)
{
    std::mt19937 aRandom(theSeed);
    SpanCheck<OpRowSpans<L, OpTextureAlpha<L, Nearest>>>::EveryAlphaPair(aRandom);
    SpanCheck<OpRowSpans<L, OpTextureAlpha<L, Nearest>>>::RandomSpans(aRandom);
    SpanCheck<OpFilteredAlphaSpans<L, Blend>>::EveryAlphaPair(aRandom);
    SpanCheck<OpFilteredAlphaSpans<L, Blend>>::RandomSpans(aRandom);
}

TEST(AlphaSpans, A8R8G8B8SpansMatchThePerPixelOperation)
{
    CheckBothSamplers<LayoutA8R8G8B8, RasterKernel::BlendEightA8R8G8B8>(31);
}

TEST(AlphaSpans, X8R8G8B8SpansMatchThePerPixelOperation)
{
    CheckBothSamplers<LayoutX8R8G8B8, RasterKernel::BlendEightX8R8G8B8>(32);
}

} // namespace
