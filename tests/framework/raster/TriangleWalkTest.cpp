// Which pixels the shared walk visits, and with which interpolants: counted
// with a test operation, and drawn with DrawTri_32_T over an index texture
// into guarded destinations.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "RasterTestSupport.h"
#include "framework/raster/TriangleRoutines.h"
#include "framework/raster/TriangleWalk.h"

namespace
{

using namespace Vesk;
using namespace RasterTest;

// Adds one to every visited pixel.
struct CountOp
{
    typedef uint32_t Pixel;
    static const int kFirstInterp = RasterWalk::INTERP_U;
    static const int kLastInterp = RasterWalk::INTERP_COUNT;
    static void Prepare(TriSpanVertex*, const TriColour*) {}
    CountOp(const TriTexture*, const TriColour*) {}
    void Apply(Pixel* p, const int32_t*) { ++*p; }
};

typedef GuardedBuffer<uint32_t> Buffer32;

void Count(Buffer32& theBuffer, TriSpanVertex a, TriSpanVertex b, TriSpanVertex c)
{
    TriSpanVertex aTri[3] = {a, b, c};
    RasterWalk::WalkTriangle<CountOp>(aTri, theBuffer.Bits(), theBuffer.Pitch(), nullptr, nullptr);
}

struct GoldenCase
{
    const char* name;
    double x0, y0, x1, y1, x2, y2;
    const char* mask;
};

TEST(TriangleWalk, GoldenCoverageForEveryVertexOrder)
{
    const GoldenCase aCases[] = {
        {"right angle", 0, 0, 4, 0, 0, 4,
         "XXXX..\n"
         "XXX...\n"
         "XX....\n"
         "X.....\n"
         "......\n"},
        {"flat bottom", 2, 0, 0, 4, 4, 4,
         "......\n"
         "..X...\n"
         ".XX...\n"
         ".XXX..\n"
         "......\n"},
        {"half-pixel corners", 0.5, 0.5, 5.5, 0.5, 0.5, 4.5,
         "......\n"
         ".XXXX.\n"
         ".XXX..\n"
         ".XX...\n"
         ".X....\n"},
        {"bottom end and right end not drawn", 1, 1, 5, 1, 5, 5,
         "......\n"
         ".XXXX.\n"
         "..XXX.\n"
         "...XX.\n"
         "....X.\n"},
        {"inside one row band", 1, 2.25, 5, 2.5, 2, 2.75, "......\n......\n......\n......\n......\n"},
        {"middle vertex on the long edge", 0, 0, 2, 2, 4, 4, "......\n......\n......\n......\n......\n"},
        {"top on a row, bottom half-way", 0, 2.0, 4, 2.0, 2, 2.5,
         "......\n"
         "......\n"
         "XXXX..\n"
         "......\n"
         "......\n"},
    };
    for (const GoldenCase& c : aCases)
    {
        std::array<TriSpanVertex, 3> v = {SpanVertex(c.x0, c.y0), SpanVertex(c.x1, c.y1), SpanVertex(c.x2, c.y2)};
        std::array<int, 3> anOrder = {0, 1, 2};
        do
        {
            Buffer32 aBuffer(6, 5, 0);
            Count(aBuffer, v[anOrder[0]], v[anOrder[1]], v[anOrder[2]]);
            EXPECT_EQ(aBuffer.Mask(), c.mask) << c.name << " order " << anOrder[0] << anOrder[1] << anOrder[2];
            EXPECT_EQ(aBuffer.GuardsTouched(), 0) << c.name;
        } while (std::next_permutation(anOrder.begin(), anOrder.end()));
    }
}

TEST(TriangleWalk, QuadHalvesMeetWithoutGapOrOverlap)
{
    std::mt19937 aRandom(7);
    std::uniform_real_distribution<double> anAngle(0, 6.283185307179586);
    std::uniform_real_distribution<double> aSize(2, 18);
    for (int aRound = 0; aRound < 200; ++aRound)
    {
        double aTurn = anAngle(aRandom), w = aSize(aRandom), h = aSize(aRandom);
        double cx = 24.37, cy = 23.81, cs = std::cos(aTurn), sn = std::sin(aTurn);
        double aCorner[4][2];
        const double kSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i)
        {
            double px = kSigns[i][0] * w / 2, py = kSigns[i][1] * h / 2;
            aCorner[i][0] = cx + px * cs - py * sn;
            aCorner[i][1] = cy + px * sn + py * cs;
        }
        TriSpanVertex q[4];
        for (int i = 0; i < 4; ++i)
            q[i] = SpanVertex(aCorner[i][0], aCorner[i][1]);
        Buffer32 aBuffer(50, 50, 0);
        Count(aBuffer, q[0], q[1], q[2]); // the strip's two triangles
        Count(aBuffer, q[1], q[3], q[2]);
        ASSERT_EQ(aBuffer.GuardsTouched(), 0);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
            {
                ASSERT_LE(aBuffer.At(x, y), 1u) << "round " << aRound << " at " << x << "," << y;
                // Sample points well inside the quad must be drawn.
                double dx = x - cx, dy = y - cy;
                double lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
                if (std::fabs(lx) < w / 2 - 0.01 && std::fabs(ly) < h / 2 - 0.01)
                {
                    ASSERT_EQ(aBuffer.At(x, y), 1u) << "hole in round " << aRound << " at " << x << "," << y;
                }
            }
    }
}

// Each texel holds its own index, so a drawn pixel tells where it sampled.
std::vector<uint32_t> IndexTexture(int theWidth, int theHeight)
{
    std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth) * theHeight);
    for (size_t i = 0; i < aPixels.size(); ++i)
        aPixels[i] = static_cast<uint32_t>(i);
    return aPixels;
}

TEST(TriangleWalk, IdentityMappedQuadReadsTheTexelUnderEachPixel)
{
    InitTriangleRoutineTable();
    const int W = 8, H = 6;
    std::vector<uint32_t> aPixels = IndexTexture(W, H);
    TriTexture aTexture{aPixels.data(), W, W * H};
    // u = x and v = y in texels plus half a texel (the 16.16 steps are
    // truncated and may fall short by a unit), shifted by (1, 2).
    auto aVertex = [](int x, int y) { return SpanVertex(x + 1, y + 2, 0, x * kOne + 0x8000, y * kOne + 0x8000); };
    TriSpanVertex aFirst[3] = {aVertex(0, 0), aVertex(W, 0), aVertex(0, H)};
    TriSpanVertex aSecond[3] = {aVertex(W, 0), aVertex(W, H), aVertex(0, H)};
    Buffer32 aBuffer(W + 2, H + 3, 0x5A5A5A5A);
    DrawTri_32_T(aFirst, aBuffer.Bits(), aBuffer.Pitch(), &aTexture, nullptr);
    DrawTri_32_T(aSecond, aBuffer.Bits(), aBuffer.Pitch(), &aTexture, nullptr);
    EXPECT_EQ(aBuffer.GuardsTouched(), 0);
    for (int y = 0; y < H + 3; ++y)
        for (int x = 0; x < W + 2; ++x)
        {
            bool anInside = x >= 1 && x < W + 1 && y >= 2 && y < H + 2;
            uint32_t anExpected = anInside ? 0xFF000000u | static_cast<uint32_t>((y - 2) * W + (x - 1)) : 0x5A5A5A5Au;
            ASSERT_EQ(aBuffer.At(x, y), anExpected) << x << "," << y;
        }
}

TEST(TriangleWalk, OpaqueTextureOutsideTheTextureStoresBlack)
{
    const int W = 4, H = 2;
    std::vector<uint32_t> aPixels = IndexTexture(W, H);
    TriTexture aTexture{aPixels.data(), W, W * H};
    // u spans 0..6 texels over 6 pixels: columns 4 and 5 read the next row,
    // or nothing on the last row.
    auto aVertex = [](int x, int y) { return SpanVertex(x, y, 0, x * kOne + 0x8000, y * kOne + 0x8000); };
    TriSpanVertex aFirst[3] = {aVertex(0, 0), aVertex(6, 0), aVertex(0, 2)};
    TriSpanVertex aSecond[3] = {aVertex(6, 0), aVertex(6, 2), aVertex(0, 2)};
    Buffer32 aBuffer(6, 2, 0x5A5A5A5A);
    DrawTri_32_T(aFirst, aBuffer.Bits(), aBuffer.Pitch(), &aTexture, nullptr);
    DrawTri_32_T(aSecond, aBuffer.Bits(), aBuffer.Pitch(), &aTexture, nullptr);
    EXPECT_EQ(aBuffer.At(4, 0), 0xFF000004u); // texel 0 of row 1
    EXPECT_EQ(aBuffer.At(5, 0), 0xFF000005u);
    EXPECT_EQ(aBuffer.At(4, 1), 0xFF000000u); // beyond the texture
    EXPECT_EQ(aBuffer.At(3, 1), 0xFF000007u);
}

TEST(TriangleWalk, PitchIsRoundedDownToWholePixels)
{
    uint32_t aTexel = 0xFF808080;
    TriTexture aTexture{&aTexel, 1, 1};
    // Row 0 covers columns 0 and 1, row 1 column 0.
    TriSpanVertex aTri[3] = {SpanVertex(0, 0), SpanVertex(2, 0), SpanVertex(0, 2)};
    std::vector<uint32_t> a32(16, 0);
    DrawTri_32_T(aTri, a32.data(), 4 * 3 + 2, &aTexture, nullptr); // used as 12 bytes
    EXPECT_EQ(a32, (std::vector<uint32_t>{0xFF808080, 0xFF808080, 0, 0xFF808080, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    TriSpanVertex aTri16[3] = {SpanVertex(0, 0), SpanVertex(2, 0), SpanVertex(0, 2)};
    std::vector<uint16_t> a16(8, 0);
    DrawTri_R5G6B5_T(aTri16, a16.data(), 7, &aTexture, nullptr); // used as 6 bytes
    const uint16_t g = RasterStage::PackR5G6B5(0xFF808080);
    EXPECT_EQ(a16, (std::vector<uint16_t>{g, g, 0, g, 0, 0, 0, 0}));
}

TEST(TriangleWalk, NegativePitchWalksUpwards)
{
    uint32_t aTexel = 0xFF112233;
    TriTexture aTexture{&aTexel, 1, 1};
    TriSpanVertex aTri[3] = {SpanVertex(0, 0), SpanVertex(2, 0), SpanVertex(0, 2)};
    std::vector<uint32_t> aStore(12, 0);
    // Row 0 is the last row of the store; rows go up by 4 pixels.
    DrawTri_32_T(aTri, &aStore[8], -16, &aTexture, nullptr);
    EXPECT_EQ(aStore[8], 0xFF112233u);
    EXPECT_EQ(aStore[9], 0xFF112233u);
    EXPECT_EQ(aStore[4], 0xFF112233u);
    EXPECT_EQ(std::count(aStore.begin(), aStore.end(), 0xFF112233u), 3);
}

TEST(TriangleWalk, NoneDrawsNothing)
{
    TriSpanVertex aTri[3] = {SpanVertex(0, 0), SpanVertex(2, 0), SpanVertex(0, 2)};
    uint32_t aStore[4] = {1, 2, 3, 4};
    DrawTri_None(aTri, aStore, 8, nullptr, nullptr);
    EXPECT_EQ(aStore[0] + aStore[1] + aStore[2] + aStore[3], 10u);
}

// A span is narrowed to the pixels whose texels lie in the drawn columns
// of the rows it crosses; whatever it leaves out is clear. Texture rows
// (drawn columns): 0 (3-4, 21-22), 1 (none), 2 (8), 3 (0), 26 texels wide.
TEST(TriangleWalk, SpansAreNarrowedToTheDrawnColumnsOfTheRowsTheyCross)
{
    const int32_t W = 26, one = 0x10000, half = 0x8000;
    std::vector<uint32_t> aTexels(static_cast<size_t>(W * 4), 0u);
    const int32_t aColumns[] = {3, 22, W, -1, 8, 8, 0, 0};
    TriTexture t{aTexels.data(), W, W * 4, aColumns};
    struct Case
    {
        const char* mName;
        int32_t u, v, du, dv;
        int64_t n, mSkip, mCount;
    } aCases[] = {
        {"along row 0", half, half, one, 0, W, 3, 20},
        {"mirrored along row 0", (W - 1) * one + half, half, -one, 0, W, 3, 20},
        {"stretched twice along row 0", half / 2, half, half, 0, 2 * W, 6, 40},
        {"one column held", 4 * one, half, 0, 0, 9, 0, 9},
        {"a clear column held", 2 * one, half, 0, 0, 9, 0, 0},
        {"along the clear row", half, one + half, one, 0, W, 0, 0},
        {"ending before row 0's first drawn column", half, half, one, 0, 3, 0, 0},
        {"down across rows 0 to 2", half, half, one, one / 8, 20, 3, 17},
        {"up across rows 3 to 0", half, 3 * one + half, one, -one / 8, 26, 0, 23},
        {"down from the clear row to row 2", 8 * one + half, one + half, 0, one / 4, 6, 2, 4},
        {"across the clear row only", half, one + half, one, 0x100, W, 0, 0},
        // Leaving the texture: kept whole.
        {"past the last column", half, half, one, 0, W + 1, 0, W + 1},
        {"before the first row", half, -1, one, 0, W, 0, W},
        {"past the last row", half, 3 * one + half, one, one / 4, 8, 0, 8},
        {"a step that wraps", half, half, INT32_MAX, 0, 3, 0, 3},
    };
    for (const Case& c : aCases)
    {
        int64_t aSkip = -1, aCount = c.n;
        RasterWalk::NarrowToDrawnTexels(t, c.u, c.v, c.du, c.dv, aSkip, aCount);
        EXPECT_EQ(aCount, c.mCount) << c.mName;
        if (aCount > 0)
        {
            EXPECT_EQ(aSkip, c.mSkip) << c.mName;
        }
    }
    TriTexture aPlain{aTexels.data(), W, W * 4};
    int64_t aSkip = -1, aCount = 10;
    RasterWalk::NarrowToDrawnTexels(aPlain, half, one + half, one, 0, aSkip, aCount);
    EXPECT_TRUE(aSkip == 0 && aCount == 10) << "no drawn columns";
}

} // namespace
