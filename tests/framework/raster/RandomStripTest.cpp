// Seeded random strips, positions near, far and very far outside the clip,
// drawn through every flag combination and layout into sentinel-filled
// destinations: nothing outside the clip may ever change.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RasterTestSupport.h"
#include "framework/raster/TriangleRasterizer.h"
#include "framework/raster/TriangleRoutines.h"

namespace
{

using namespace Vesk;
using namespace RasterTest;

template <class Pixel> void RunRandomStrips(int theFormat, uint32_t theSeed)
{
    InitTriangleRoutineTable();
    std::mt19937 aRandom(theSeed);
    const int W = 48, H = 40;
    const int kClipX = 5, kClipY = 7, kClipW = 30, kClipH = 21;
    std::vector<uint32_t> aTexels(7 * 5);
    for (uint32_t& t : aTexels)
        t = aRandom();
    TriTexture aTexture{aTexels.data(), 7, 35};
    std::uniform_real_distribution<float> aNear(0.0f, 42.0f);
    std::uniform_real_distribution<float> aFar(-1e4f, 1e4f);
    std::uniform_real_distribution<float> aHuge(-1e10f, 1e10f);
    std::uniform_real_distribution<float> aTex(-1.5f, 2.5f);
    const Pixel kSentinel = static_cast<Pixel>(0xA5C3E1F7u);
    int aDrawn = 0;

    for (int aStrip = 0; aStrip < 3000; ++aStrip)
    {
        GuardedBuffer<Pixel> aBuffer(W, H, kSentinel);
        int aCount = 3 + static_cast<int>(aRandom() % 6);
        std::vector<TriVertex> v(aCount);
        for (TriVertex& p : v)
        {
            // Mostly near the clip, so that most strips reach it; some
            // vertices far or very far away.
            auto aPick = [&]() {
                switch (aRandom() % 8)
                {
                case 0:
                    return aFar(aRandom);
                case 1:
                    return aHuge(aRandom);
                default:
                    return aNear(aRandom);
                }
            };
            p.x = aPick();
            p.y = aPick();
            p.u = aTex(aRandom);
            p.v = aTex(aRandom);
            p.color = aRandom();
        }
        uint32_t aFlags = aRandom();
        TriStripTarget t{};
        t.mClipX = kClipX;
        t.mClipY = kClipY;
        t.mClipWidth = kClipW;
        t.mClipHeight = kClipH;
        t.mColour = Tint(aRandom());
        t.mTint = aFlags & 1;
        t.mTexture = (aFlags & 2) ? &aTexture : nullptr;
        t.mTextureHeight = 5;
        t.mTextureAlpha = (aFlags & 4) != 0;
        t.mVertexColours = (aFlags & 8) != 0;
        t.mLinear = (aFlags & 16) != 0;
        t.mBits = aBuffer.Bits();
        t.mPitch = aBuffer.Pitch();
        t.mFormat = theFormat;
        RasterizeStrip(t, v.data(), aCount);

        ASSERT_EQ(aBuffer.GuardsTouched(), 0) << "strip " << aStrip;
        if (aBuffer.Mask().find('X') != std::string::npos)
            ++aDrawn;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (x < kClipX || y < kClipY || x >= kClipX + kClipW || y >= kClipY + kClipH)
                {
                    ASSERT_EQ(aBuffer.At(x, y), kSentinel) << "strip " << aStrip << " wrote " << x << "," << y;
                }
    }
    // Most strips must reach the clip, or the check above proves nothing.
    EXPECT_GT(aDrawn, 1000) << theFormat;
}

TEST(RandomStrips, NeverWriteOutsideTheClip)
{
    RunRandomStrips<uint32_t>(PIXFMT_A8R8G8B8, 1);
    RunRandomStrips<uint32_t>(PIXFMT_X8R8G8B8, 2);
    RunRandomStrips<uint16_t>(PIXFMT_R5G6B5, 3);
    RunRandomStrips<uint16_t>(PIXFMT_X1R5G5B5, 4);
}

} // namespace
