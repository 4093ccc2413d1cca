// The lane kernels of the texture-alpha and tinted texture-alpha routines
// against the per-pixel operation they stand in for: first span by span,
// then whole upright quads through the strip front end beside a routine
// table whose slots walk pixel by pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "RasterTestSupport.h"
#include "framework/raster/PixelOps.h"
#include "framework/raster/TriangleRasterizer.h"
#include "framework/raster/TriangleRoutines.h"

namespace
{

using namespace Vesk;
using namespace Vesk::RasterOps;
using namespace RasterTest;

// Op's own per-pixel operation under the same walk, with no whole-span
// kernel: the general path.
template <class Op> struct PerPixel
{
    typedef typename Op::Pixel Pixel;
    static const int kFirstInterp = Op::kFirstInterp;
    static const int kLastInterp = Op::kLastInterp;
    static const bool kSkipsClearTexels = RasterWalk::SkipsClearTexels<Op>::value;
    Op mOp;
    TriTexture mTexture;
    PerPixel(const TriTexture* t, const TriColour* c) : mOp(t, c), mTexture(*t) {}
    static void Prepare(TriSpanVertex* v, const TriColour* c) { Op::Prepare(v, c); }
    void Apply(Pixel* p, const int32_t* I) { mOp.Apply(p, I); }
};

// Alphas around the thresholds the routines test.
uint32_t PickAlpha(std::mt19937& theRandom)
{
    const uint32_t kAlphas[] = {0, 1, 8, 9, 10, 128, 238, 239, 240, 241, 254, 255};
    return theRandom() % 2 ? kAlphas[theRandom() % 12] : theRandom() % 256;
}

template <class L> struct RowCase
{
    typedef typename L::Pixel Pixel;
    typedef OpRowSpans<L, OpTextureAlpha<L, Nearest>> TextureAlpha;
    typedef OpRowSpans<L, OpTintAlpha<L, Nearest>> TintAlpha;

    // The span drawn whole and pixel by pixel gives the same pixels, and
    // nothing past it.
    template <class Op>
    static void Compare(const TriTexture& t, const TriColour& c, const std::vector<Pixel>& theDest, int32_t u,
                        int32_t v, int32_t du, int32_t dv, const char* theWhat)
    {
        int64_t n = static_cast<int64_t>(theDest.size());
        std::vector<Pixel> aSpan, aPixels;
        Op anOp(&t, &c);
        DrawSpanBothWays(anOp, theDest, u, v, du, dv, aSpan, aPixels);
        for (int64_t i = 0; i <= n; ++i)
            ASSERT_EQ(aSpan[i], aPixels[i]) << theWhat << " pixel " << i << " of " << n << ", u " << std::hex << u
                                            << " du " << du << " v " << v << " dv " << dv << " tint "
                                            << c.alpha << "," << c.red << "," << c.green << "," << c.blue;
    }

    // Every texel alpha over every destination alpha, one texel row.
    static void EveryAlphaPair(std::mt19937& theRandom)
    {
        std::vector<uint32_t> aTexels(256);
        for (uint32_t x = 0; x < 256; ++x)
            aTexels[x] = (x << 24) | (x % 3 == 0 ? 0xFFFFFFu : x % 3 == 1 ? 0u : theRandom() & 0xFFFFFFu);
        TriTexture t{aTexels.data(), 256, 256};
        const TriColour kTints[] = {{255, 255, 255, 255}, {1, 255, 255, 255}, {30, 200, 17, 99}, {254, 0, 128, 255}};
        for (uint32_t da = 0; da < 256; da += sizeof(Pixel) == 4 ? 1 : 51)
        {
            std::vector<Pixel> aDest(256);
            for (Pixel& d : aDest)
                d = static_cast<Pixel>((da << 24) | (theRandom() & 0xFFFFFFu));
            Compare<TextureAlpha>(t, kTints[0], aDest, 0x8000, 0x8000, 0x10000, 0, "alpha pairs");
            for (const TriColour& c : kTints)
                Compare<TintAlpha>(t, c, aDest, 0x8000, 0x8000, 0x10000, 0, "tinted alpha pairs");
            if (::testing::Test::HasFailure())
                return;
        }
    }

    // Spans along one row, plain, nearly plain (the walk's steps are a
    // little off 1), stretched, shrunk by up to two columns a step either
    // way (the texels of a group read in two loads), mirrored and standing
    // still; slightly turned spans either way, drawn a row at a time or
    // two rows a group; spans that cross rows or leave the texture, which
    // take the general way; every length around the groups of eight.
    static void RandomSpans(std::mt19937& theRandom)
    {
        const int TW = 37, TH = 6;
        std::vector<uint32_t> aTexels(TW * TH);
        for (uint32_t& p : aTexels)
            p = (PickAlpha(theRandom) << 24) | (theRandom() & 0xFFFFFFu);
        TriTexture t{aTexels.data(), TW, TW * TH};
        for (int aRound = 0; aRound < 6000; ++aRound)
        {
            int32_t du = 0, dv = 0;
            switch (aRound % 8)
            {
            case 0:
                du = 0x10000;
                break;
            case 1:
                du = 0x10000 + static_cast<int32_t>(theRandom() % 33) - 16;
                dv = static_cast<int32_t>(theRandom() % 5) - 2;
                break;
            case 2:
                du = static_cast<int32_t>(theRandom() % 0x30000);
                break;
            case 3:
                du = -static_cast<int32_t>(theRandom() % 0x20000);
                break;
            case 4:
                du = 0;
                break;
            case 6:
                du = 0x10000 + static_cast<int32_t>(theRandom() % 0x10001);
                du = theRandom() % 2 ? du : -du;
                break;
            case 5:
                // Slightly turned, either way: the span crosses rows now
                // and then, some groups reading two rows.
                du = 0x10000 - static_cast<int32_t>(theRandom() % 0x2000);
                du = theRandom() % 2 ? du : -du;
                dv = static_cast<int32_t>(theRandom() % 0xC00) - 0x600;
                break;
            default:
                du = static_cast<int32_t>(theRandom() % 0x60000) - 0x30000;
                dv = static_cast<int32_t>(theRandom() % 0x8000) - 0x4000;
                break;
            }
            int n = static_cast<int>(theRandom() % 45);
            int32_t u = static_cast<int32_t>(theRandom() % ((TW + 8) << 16)) - (4 << 16);
            int32_t v = static_cast<int32_t>(theRandom() % ((TH + 2) << 16)) - (1 << 16);
            if (aRound % 4 != 0 && du != 0)
            {
                // Mostly spans that stay in the row: start where the last
                // pixel still lands inside.
                int64_t aLength = int64_t(n > 0 ? n - 1 : 0) * du;
                int64_t aRoom = (int64_t(TW) << 16) - (aLength < 0 ? -aLength : aLength);
                if (aRoom > 0)
                    u = static_cast<int32_t>(int64_t(theRandom() % aRoom) + (aLength < 0 ? -aLength : 0));
            }
            std::vector<Pixel> aDest(static_cast<size_t>(n));
            bool anOpaqueRow = aRound % 3 == 0;
            for (Pixel& d : aDest)
                d = static_cast<Pixel>(anOpaqueRow ? 0xFF000000u | theRandom() : theRandom());
            TriColour c = Tint((PickAlpha(theRandom) << 24) | (theRandom() & 0xFFFFFFu));
            Compare<TextureAlpha>(t, c, aDest, u, v, du, dv, "random span");
            Compare<TintAlpha>(t, c, aDest, u, v, du, dv, "random tinted span");
            if (::testing::Test::HasFailure())
                return;
        }
    }
};

template <class L> void CheckLayout(uint32_t theSeed)
{
    std::mt19937 aRandom(theSeed);
    RowCase<L>::EveryAlphaPair(aRandom);
    RowCase<L>::RandomSpans(aRandom);
}

TEST(RowSpans, SpansMatchThePerPixelOperationInEveryLayout)
{
    CheckLayout<LayoutA8R8G8B8>(41);
    CheckLayout<LayoutX8R8G8B8>(42);
    CheckLayout<LayoutR5G6B5>(43);
    CheckLayout<LayoutX1R5G5B5>(44);
}

TEST(RowSpans, FindTexelRowTakesOnlySpansThatStayInOneRow)
{
    std::vector<uint32_t> aTexels(10 * 4);
    TriTexture t{aTexels.data(), 10, 40};
    struct Case
    {
        int32_t u, v, du, dv;
        int64_t n;
        bool taken, neighbours;
    };
    const Case kCases[] = {
        {0x8000, 0x18000, 0x10000, 0, 10, true, true},      // the whole row
        {0x8000, 0x18000, 0x10000, 0, 11, false, false},    // one past its end
        {0x8000, 0x18000, 0xFFFF, 0, 10, true, true},       // a step a little short
        {0x0, 0x18000, 0xFFFF, 0, 10, true, false},         // ... that falls back a column
        {0x98000, 0x18000, -0x10000, 0, 10, true, false},   // mirrored
        {0x8000, 0x1FFFF, 0x10000, 1, 2, false, false},     // into the next row
        {0x8000, 0x10000, 0x10000, -1, 2, false, false},    // into the row above
        {0x8000, 0x38000, 0x10000, 0, 4, true, true},       // the last row
        {0x8000, 0x48000, 0x10000, 0, 4, false, false},     // below the texture
        {-1, 0x8000, 0x10000, 0, 4, false, false},          // left of it
        {0x8000, 0x8000, 0x10000, 0x40000000, 3, false, false}, // rows far apart
        {0x48000, 0x8000, 0x8000, 0, 9, true, false},       // stretched
        {0x48000, 0x8000, 0, 0, 9, true, false},            // one texel
        {0x48000, 0x8000, 0x10000, 0, 0, false, false},     // nothing
    };
    for (const Case& c : kCases)
    {
        RasterKernel::TexelRow aRow{};
        bool aTaken = RasterKernel::FindTexelRow(t, c.u, c.v, c.du, c.dv, c.n, aRow);
        EXPECT_EQ(aTaken, c.taken) << std::hex << c.u << " " << c.v << " " << c.du << " " << c.dv << " " << c.n;
        if (aTaken && c.taken)
        {
            EXPECT_EQ(aRow.mNeighbours, c.neighbours) << std::hex << c.u << " " << c.du << " " << c.n;
            EXPECT_EQ(aRow.mRow, aTexels.data() + 10 * (c.v >> 16));
        }
    }
}

TEST(RowSpans, RunInOneRowEndsWhereTheRowDoes)
{
    struct Case
    {
        int32_t v, dv;
        int64_t n, run;
    };
    const Case kCases[] = {
        {0x18000, 0, 50, 50},         // level
        {0x18000, 0x1000, 50, 8},     // 0x8000 up to the next row: 8 steps
        {0x18000, 0x1001, 50, 8},     // a little more: still 8 pixels
        {0x18000, 0xFFF, 50, 9},      // a little less: the 9th lands at 0x1FFF7
        {0x18000, -0x1000, 50, 9},    // down to 0x10000 exactly: the 9th is still in the row
        {0x18000, -0x1001, 50, 8},
        {0x1FFFF, 1, 50, 1},          // the next pixel is in the next row
        {0x10000, -1, 50, 1},
        {0x18000, 0x1000, 5, 5},      // the span ends first
        {-0x8000, 0x1000, 50, 8},     // above the texture, rows all the same
    };
    for (const Case& c : kCases)
        EXPECT_EQ(RasterKernel::RunInOneRow(c.v, c.dv, c.n), c.run) << std::hex << c.v << " " << c.dv;
}

// ---- whole quads ----

template <class L, class Op> void SetPerPixelSlot(TriangleRoutine* theTable, bool theTint, int theFormat)
{
    theTable[TriangleRoutineSlot(true, true, false, theTint, theFormat, false)] =
        &RasterWalk::WalkTriangle<PerPixel<Op>>;
}

// The routine table with the texture-alpha slots of every layout walking
// pixel by pixel, for as long as it lives.
struct PerPixelTable
{
    TriangleRoutine mKept[128];
    PerPixelTable()
    {
        InitTriangleRoutineTable();
        std::memcpy(mKept, gTriangleRoutines, sizeof(mKept));
        Set<LayoutA8R8G8B8>(PIXFMT_A8R8G8B8);
        Set<LayoutX8R8G8B8>(PIXFMT_X8R8G8B8);
        Set<LayoutR5G6B5>(PIXFMT_R5G6B5);
        Set<LayoutX1R5G5B5>(PIXFMT_X1R5G5B5);
    }
    ~PerPixelTable() { std::memcpy(gTriangleRoutines, mKept, sizeof(mKept)); }
    template <class L> void Set(int theFormat)
    {
        SetPerPixelSlot<L, OpTextureAlpha<L, Nearest>>(gTriangleRoutines, false, theFormat);
        SetPerPixelSlot<L, OpTintAlpha<L, Nearest>>(gTriangleRoutines, true, theFormat);
    }
};

// Upright quads as the transformed draw makes them (corners half a pixel
// up and left of the place): whole, part and sub-pixel placements, on and
// off the clip, plain, stretched, mirrored and turned, with and without a
// tint, over random clips; every pixel the same as the per-pixel walk's.
template <class Pixel> void CompareUprightQuads(int theFormat, uint32_t theSeed)
{
    InitTriangleRoutineTable();
    std::mt19937 aRandom(theSeed);
    const int TW = 29, TH = 17, W = 90, H = 60;
    std::vector<uint32_t> aTexels((size_t)(TW * TH));
    for (uint32_t& p : aTexels)
        p = (PickAlpha(aRandom) << 24) | (aRandom() & 0xFFFFFFu);
    TriTexture aTexture{aTexels.data(), TW, TW * TH};
    std::uniform_int_distribution<int> aPlace(-40, 100);
    const float kScales[] = {1.0f, 1.0f, 1.0f, 2.0f, 0.5f, 1.37f, 3.1f, 0.73f};
    int aDrawn = 0;
    for (int aQuad = 0; aQuad < 3000; ++aQuad)
    {
        int sx = static_cast<int>(aRandom() % TW), sy = static_cast<int>(aRandom() % TH);
        int sw = 1 + static_cast<int>(aRandom() % (TW - sx)), sh = 1 + static_cast<int>(aRandom() % (TH - sy));
        if (aRandom() % 2)
            sx = 0, sy = 0, sw = TW, sh = TH;
        float aScaleX = kScales[aRandom() % 8], aScaleY = aRandom() % 2 ? aScaleX : kScales[aRandom() % 8];
        float x = static_cast<float>(aPlace(aRandom)), y = static_cast<float>(aPlace(aRandom) * H / W);
        if (aQuad % 3 == 1)
        {
            x += static_cast<float>(aRandom() % 64) / 64.0f;
            y += static_cast<float>(aRandom() % 64) / 64.0f;
        }
        float hw = sw * aScaleX * 0.5f, hh = sh * aScaleY * 0.5f;
        float uL = sx / float(TW), uR = (sx + sw) / float(TW), vT = sy / float(TH), vB = (sy + sh) / float(TH);
        if (aRandom() % 4 == 0)
            std::swap(uL, uR); // mirrored
        float cx = x + hw - 0.5f, cy = y + hh - 0.5f;
        std::vector<TriVertex> v = {{-hw, -hh, uL, vT, 0xFFFFFFFFu},
                                    {hw, -hh, uR, vT, 0xFFFFFFFFu},
                                    {-hw, hh, uL, vB, 0xFFFFFFFFu},
                                    {hw, hh, uR, vB, 0xFFFFFFFFu}};
        // Some slightly turned, as swaying pictures are, a few turned further.
        float anAngle = aQuad % 5 == 4 ? static_cast<float>(static_cast<int>(aRandom() % 200) - 100) * 0.0001f : 0.0f;
        if (aQuad % 10 == 9)
            anAngle = static_cast<float>(static_cast<int>(aRandom() % 200) - 100) * 0.02f;
        for (TriVertex& p : v)
        {
            float px = p.x * std::cos(anAngle) - p.y * std::sin(anAngle);
            float py = p.x * std::sin(anAngle) + p.y * std::cos(anAngle);
            p.x = px + cx;
            p.y = py + cy;
        }
        TriColour aTint = Tint((PickAlpha(aRandom) << 24) | (aRandom() & 0xFFFFFFu));
        bool tinted = aRandom() % 2 == 0;
        int aClipX = static_cast<int>(aRandom() % 20), aClipY = static_cast<int>(aRandom() % 15);
        int aClipW = 1 + static_cast<int>(aRandom() % (W - aClipX)), aClipH = 1 + static_cast<int>(aRandom() % (H - aClipY));
        if (aRandom() % 2)
            aClipX = 0, aClipY = 0, aClipW = W, aClipH = H;
        auto draw = [&](GuardedBuffer<Pixel>& theBuffer) {
            TriStripTarget t{};
            t.mClipX = aClipX;
            t.mClipY = aClipY;
            t.mClipWidth = aClipW;
            t.mClipHeight = aClipH;
            t.mColour = aTint;
            t.mTint = tinted;
            t.mTexture = &aTexture;
            t.mTextureHeight = TH;
            t.mTextureAlpha = true;
            t.mBits = theBuffer.Bits();
            t.mPitch = theBuffer.Pitch();
            t.mFormat = theFormat;
            RasterizeStrip(t, v.data(), 4);
        };
        const Pixel kSentinel = static_cast<Pixel>(0x80604020u);
        GuardedBuffer<Pixel> aExpected(W, H, kSentinel), aActual(W, H, kSentinel), aBefore(W, H, kSentinel);
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px)
                aExpected.At(px, py) = aActual.At(px, py) = aBefore.At(px, py) = static_cast<Pixel>(aRandom());
        draw(aActual);
        {
            PerPixelTable aPerPixel;
            draw(aExpected);
        }
        ASSERT_TRUE(aExpected.mStore == aActual.mStore)
            << "format " << std::hex << theFormat << std::dec << ", quad " << aQuad << " at " << x << "," << y
            << " scale " << aScaleX << "x" << aScaleY;
        if (aActual.mStore != aBefore.mStore)
            ++aDrawn;
    }
    // Most quads must reach their clip, or the check proves little.
    EXPECT_GT(aDrawn, 800) << theFormat;
}

TEST(RowSpans, UprightAndTurnedQuadsDrawAsThePerPixelWalk)
{
    CompareUprightQuads<uint32_t>(PIXFMT_A8R8G8B8, 51);
    CompareUprightQuads<uint32_t>(PIXFMT_X8R8G8B8, 52);
    CompareUprightQuads<uint16_t>(PIXFMT_R5G6B5, 53);
    CompareUprightQuads<uint16_t>(PIXFMT_X1R5G5B5, 54);
}

} // namespace
