// Small fixtures shared by the rasteriser tests: guarded destinations,
// 16.16 vertices and a texel finder for the bilinear worked values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/raster/PixelStages.h"
#include "framework/raster/TriangleTypes.h"
#include "framework/raster/TriangleWalk.h"

namespace RasterTest
{

using Vesk::TriColour;
using Vesk::TriSpanVertex;
using Vesk::TriTexture;

const int32_t kOne = 0x10000;

inline TriSpanVertex SpanVertex(double x, double y, uint32_t theArgb = 0, int32_t u = 0, int32_t v = 0)
{
    TriSpanVertex s;
    s.x = static_cast<int32_t>(x * kOne);
    s.y = static_cast<int32_t>(y * kOne);
    s.alpha = static_cast<int32_t>(((theArgb >> 24) & 0xFF) << 16);
    s.red = static_cast<int32_t>(((theArgb >> 16) & 0xFF) << 16);
    s.green = static_cast<int32_t>(((theArgb >> 8) & 0xFF) << 16);
    s.blue = static_cast<int32_t>((theArgb & 0xFF) << 16);
    s.u = u;
    s.v = v;
    return s;
}

inline TriColour Tint(uint32_t theArgb)
{
    return TriColour{static_cast<int32_t>(theArgb >> 24), static_cast<int32_t>((theArgb >> 16) & 0xFF),
                     static_cast<int32_t>((theArgb >> 8) & 0xFF), static_cast<int32_t>(theArgb & 0xFF)};
}

// A destination of theWidth x theHeight pixels inside a border of guard
// pixels, all filled with a sentinel.
template <class Pixel> struct GuardedBuffer
{
    static const int kGuard = 4;
    int mWidth, mHeight, mStride;
    Pixel mSentinel;
    std::vector<Pixel> mStore;

    GuardedBuffer(int theWidth, int theHeight, Pixel theSentinel)
        : mWidth(theWidth), mHeight(theHeight), mStride(theWidth + 2 * kGuard), mSentinel(theSentinel),
          mStore(static_cast<size_t>(mStride) * (theHeight + 2 * kGuard), theSentinel)
    {
    }
    void* Bits() { return &mStore[static_cast<size_t>(kGuard) * mStride + kGuard]; }
    int Pitch() const { return mStride * static_cast<int>(sizeof(Pixel)); }
    Pixel& At(int x, int y) { return mStore[static_cast<size_t>(y + kGuard) * mStride + x + kGuard]; }
    // Pixels that changed outside [0, w) x [0, h), guards included.
    int GuardsTouched() const
    {
        int aCount = 0;
        for (int y = -kGuard; y < mHeight + kGuard; ++y)
            for (int x = -kGuard; x < mWidth + kGuard; ++x)
                if ((x < 0 || y < 0 || x >= mWidth || y >= mHeight) &&
                    mStore[static_cast<size_t>(y + kGuard) * mStride + x + kGuard] != mSentinel)
                    ++aCount;
        return aCount;
    }
    // 'X' where the pixel differs from the sentinel, '.' elsewhere.
    std::string Mask()
    {
        std::string aText;
        for (int y = 0; y < mHeight; ++y)
        {
            for (int x = 0; x < mWidth; ++x)
                aText += At(x, y) != mSentinel ? 'X' : '.';
            aText += '\n';
        }
        return aText;
    }
};

// A one-texel texture whose bilinear fetch at its centre yields theWanted
// (alpha sum in bits 24-31, weighted colour below).
inline uint32_t TexelForFilteredValue(uint32_t theWanted)
{
    uint32_t aTexel = 0;
    for (int aShift = 24; aShift >= 0; aShift -= 8)
    {
        for (uint32_t c = 0; c < 256; ++c)
        {
            uint32_t aTry = (aTexel & ~(0xFFu << aShift)) | (c << aShift);
            if (aShift == 24)
                aTry |= 0x00FFFFFFu;
            TriTexture t{&aTry, 1, 1};
            uint32_t q = Vesk::RasterStage::FetchBilinear(t, 0x8000, 0x8000);
            if (((q >> aShift) & 0xFF) == ((theWanted >> aShift) & 0xFF))
            {
                aTexel = (aTexel & ~(0xFFu << aShift)) | (c << aShift);
                break;
            }
        }
    }
    return aTexel;
}

// theDest's pixels drawn from (u, v) stepping by (du, dv), by theOp's
// whole-span RunSpan into theSpan and pixel by pixel with its Apply into
// thePixels; both end in a sentinel pixel past the span.
template <class Op, class Pixel>
void DrawSpanBothWays(Op& theOp, const std::vector<Pixel>& theDest, int32_t u, int32_t v, int32_t du, int32_t dv,
                      std::vector<Pixel>& theSpan, std::vector<Pixel>& thePixels)
{
    using namespace Vesk::RasterWalk;
    int64_t n = static_cast<int64_t>(theDest.size());
    theSpan = theDest;
    thePixels = theDest;
    theSpan.push_back(static_cast<Pixel>(0x5A5A5A5Au));
    thePixels.push_back(static_cast<Pixel>(0x5A5A5A5Au));
    int32_t I[INTERP_COUNT] = {};
    int32_t aStep[INTERP_COUNT] = {};
    I[INTERP_U] = u;
    I[INTERP_V] = v;
    aStep[INTERP_U] = du;
    aStep[INTERP_V] = dv;
    theOp.RunSpan(theSpan.data(), n, I, aStep);
    for (int64_t i = 0; i < n; ++i)
    {
        theOp.Apply(&thePixels[static_cast<size_t>(i)], I);
        I[INTERP_U] = Add32(I[INTERP_U], du);
        I[INTERP_V] = Add32(I[INTERP_V], dv);
    }
}

} // namespace RasterTest
