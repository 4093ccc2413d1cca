// Seeded random strips, positions near, far and very far outside the clip,
// drawn through every flag combination and layout into sentinel-filled
// destinations: nothing outside the clip may ever change.

#include <gtest/gtest.h>

#include <algorithm>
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

namespace
{

// Per row, the first and last column of alpha above 8.
std::vector<int32_t> DrawnColumns(const std::vector<uint32_t>& theTexels, int theWidth, int theHeight)
{
    std::vector<int32_t> aColumns;
    for (int y = 0; y < theHeight; ++y)
    {
        int aFirst = theWidth, aLast = -1;
        for (int x = 0; x < theWidth; ++x)
            if ((theTexels[(size_t)(y * theWidth + x)] >> 24) > 8)
            {
                aFirst = std::min(aFirst, x);
                aLast = x;
            }
        aColumns.push_back(aFirst);
        aColumns.push_back(aLast);
    }
    return aColumns;
}

// Quads over a texture with clear margins, holes and rows, and alphas on
// either side of the skipped 8: stretched, mirrored, turned (so that spans
// cross texel rows) and reaching past the texture's edges. Spans narrowed
// to the drawn columns must draw exactly what the whole spans draw.
template <class Pixel> void CompareNarrowedSpans(int theFormat, uint32_t theSeed)
{
    InitTriangleRoutineTable();
    std::mt19937 aRandom(theSeed);
    const int TW = 40, TH = 30, W = 96, H = 80;
    std::vector<uint32_t> aTexels((size_t)(TW * TH));
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x)
        {
            uint32_t aColour = aRandom() & 0xFFFFFFu;
            uint32_t anAlpha = 7 + aRandom() % 4; // 7..10
            if (aRandom() % 3 == 0)
                anAlpha = aRandom() & 0xFF;
            bool clear = x < 6 + y % 5 || x > 30 - y % 7 || y % 9 == 4 || (x > 15 && x < 19);
            aTexels[(size_t)(y * TW + x)] = (clear ? aRandom() % 9 : anAlpha) << 24 | aColour;
        }
    std::vector<int32_t> aColumns = DrawnColumns(aTexels, TW, TH);
    TriTexture aWhole{aTexels.data(), TW, TW * TH};
    TriTexture aNarrowed{aTexels.data(), TW, TW * TH, aColumns.data()};
    std::uniform_real_distribution<float> aPlace(-20.0f, 100.0f), aScale(0.3f, 3.5f), aTex(-0.4f, 1.4f);
    for (int aQuad = 0; aQuad < 1500; ++aQuad)
    {
        float x0 = aPlace(aRandom), y0 = aPlace(aRandom);
        float w = TW * aScale(aRandom), h = TH * aScale(aRandom);
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (aRandom() % 3 == 0)
        {
            u0 = aTex(aRandom);
            u1 = aTex(aRandom);
            v0 = aTex(aRandom);
            v1 = aTex(aRandom);
        }
        else if (aRandom() % 2 == 0)
            std::swap(u0, u1); // mirrored
        float skew = aRandom() % 3 == 0 ? aPlace(aRandom) * 0.2f : 0.0f;
        std::vector<TriVertex> v = {{x0, y0, u0, v0, 0xFFFFFFFFu},
                                    {x0 + w, y0 + skew, u1, v0, 0xFFFFFFFFu},
                                    {x0 - skew, y0 + h, u0, v1, 0xFFFFFFFFu},
                                    {x0 + w - skew, y0 + h + skew, u1, v1, 0xFFFFFFFFu}};
        TriColour aTint = Tint(aRandom());
        bool tinted = aRandom() % 2 == 0, linear = aRandom() % 4 == 0;
        auto draw = [&](GuardedBuffer<Pixel>& theBuffer, const TriTexture* theTexture) {
            TriStripTarget t{};
            t.mClipX = 0;
            t.mClipY = 0;
            t.mClipWidth = W;
            t.mClipHeight = H;
            t.mColour = aTint;
            t.mTint = tinted;
            t.mTexture = theTexture;
            t.mTextureHeight = TH;
            t.mTextureAlpha = true;
            t.mLinear = linear;
            t.mBits = theBuffer.Bits();
            t.mPitch = theBuffer.Pitch();
            t.mFormat = theFormat;
            RasterizeStrip(t, v.data(), 4);
        };
        GuardedBuffer<Pixel> aExpected(W, H, static_cast<Pixel>(0x80604020u)), aActual(W, H, static_cast<Pixel>(0x80604020u));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                aExpected.At(x, y) = aActual.At(x, y) = static_cast<Pixel>(aRandom());
        draw(aExpected, &aWhole);
        draw(aActual, &aNarrowed);
        ASSERT_TRUE(aExpected.mStore == aActual.mStore) << "format " << theFormat << ", quad " << aQuad;
    }
}

TEST(RandomStrips, SpansNarrowedToTheDrawnColumnsDrawTheSame)
{
    CompareNarrowedSpans<uint32_t>(PIXFMT_A8R8G8B8, 11);
    CompareNarrowedSpans<uint32_t>(PIXFMT_X8R8G8B8, 12);
    CompareNarrowedSpans<uint16_t>(PIXFMT_R5G6B5, 13);
    CompareNarrowedSpans<uint16_t>(PIXFMT_X1R5G5B5, 14);
}

} // namespace

namespace
{

// Random strips of every flag combination drawn once whole and once tile by
// tile through scissors that cover the target (uneven tiles, the first ones
// reaching past its top and left): the bytes must be the same, since a
// scissor may only leave out writes, never change the walk.
template <class Pixel> void CompareScissoredTiles(int theFormat, uint32_t theSeed)
{
    InitTriangleRoutineTable();
    std::mt19937 aRandom(theSeed);
    const int TW = 9, TH = 7, W = 53, H = 41;
    std::vector<uint32_t> aTexels((size_t)(TW * TH));
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x)
        {
            bool clear = x < 1 + y % 3 || y == 4;
            aTexels[(size_t)(y * TW + x)] = clear ? aRandom() % 9 << 24 : aRandom();
        }
    std::vector<int32_t> aColumns = DrawnColumns(aTexels, TW, TH);
    TriTexture aTexture{aTexels.data(), TW, TW * TH, aColumns.data()};
    std::uniform_real_distribution<float> aNear(-15.0f, 68.0f), aTex(-0.5f, 1.5f), aFar(-1e4f, 1e4f);
    int aDrawn = 0;
    for (int aStrip = 0; aStrip < 1200; ++aStrip)
    {
        int aCount = 3 + static_cast<int>(aRandom() % 4);
        std::vector<TriVertex> v((size_t)aCount);
        for (TriVertex& p : v)
        {
            p.x = aRandom() % 10 == 0 ? aFar(aRandom) : aNear(aRandom);
            p.y = aRandom() % 10 == 0 ? aFar(aRandom) : aNear(aRandom);
            p.u = aTex(aRandom);
            p.v = aTex(aRandom);
            p.color = aRandom();
        }
        uint32_t aFlags = aRandom();
        TriStripTarget t{};
        // The whole draw's clip: the target, or a part of it.
        t.mClipX = aFlags & 32 ? 0 : 3;
        t.mClipY = aFlags & 32 ? 0 : 5;
        t.mClipWidth = aFlags & 32 ? W : 44;
        t.mClipHeight = aFlags & 32 ? H : 30;
        t.mColour = Tint(aRandom());
        t.mTint = aFlags & 1;
        t.mTexture = (aFlags & 2) ? &aTexture : nullptr;
        t.mTextureHeight = TH;
        t.mTextureAlpha = (aFlags & 4) != 0;
        t.mVertexColours = (aFlags & 8) != 0;
        t.mLinear = (aFlags & 16) != 0;
        t.mFormat = theFormat;
        GuardedBuffer<Pixel> aWhole(W, H, 0), aTiled(W, H, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                aWhole.At(x, y) = aTiled.At(x, y) = static_cast<Pixel>(aRandom());
        t.mBits = aWhole.Bits();
        t.mPitch = aWhole.Pitch();
        RasterizeStrip(t, v.data(), aCount);
        if (aWhole.mStore != aTiled.mStore)
            ++aDrawn;
        t.mBits = aTiled.Bits();
        int aTileW = 1 + static_cast<int>(aRandom() % 17), aTileH = 1 + static_cast<int>(aRandom() % 13);
        for (int y = -static_cast<int>(aRandom() % 4); y < H; y += aTileH)
            for (int x = -static_cast<int>(aRandom() % 4); x < W; x += aTileW)
            {
                TriScissor aScissor{x, y, x + aTileW, y + aTileH};
                t.mScissor = &aScissor;
                RasterizeStrip(t, v.data(), aCount);
            }
        ASSERT_TRUE(aWhole.mStore == aTiled.mStore)
            << "format " << theFormat << ", strip " << aStrip << ", flags " << (aFlags & 63) << ", tiles " << aTileW
            << "x" << aTileH;
    }
    // Most strips must draw, or the comparison proves little.
    EXPECT_GT(aDrawn, 700) << theFormat;
}

TEST(RandomStrips, ScissoredTilesDrawWhatTheWholeStripDraws)
{
    CompareScissoredTiles<uint32_t>(PIXFMT_A8R8G8B8, 21);
    CompareScissoredTiles<uint32_t>(PIXFMT_X8R8G8B8, 22);
    CompareScissoredTiles<uint16_t>(PIXFMT_R5G6B5, 23);
    CompareScissoredTiles<uint16_t>(PIXFMT_X1R5G5B5, 24);
}

} // namespace
