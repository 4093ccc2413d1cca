// The strip front end over plain values: strip order, clipping, flag
// derivation and the guarantees that keep every write inside the clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "RasterTestSupport.h"
#include "framework/raster/TriangleClipper.h"
#include "framework/raster/TriangleRasterizer.h"
#include "framework/raster/TriangleRoutines.h"

namespace
{

using namespace Vesk;
using namespace RasterTest;

TriVertex Vertex(float x, float y, uint32_t theColour = 0xFFFFFFFF, float u = 0, float v = 0)
{
    return TriVertex{x, y, u, v, theColour};
}

// Every slot holds a recorder that notes its own slot and the triple.
struct Call
{
    int slot;
    TriSpanVertex v[3];
};
std::vector<Call> gCalls;

template <int Slot> void Record(TriSpanVertex* v, void*, int32_t, const TriTexture*, const TriColour*, const TriScissor*)
{
    gCalls.push_back(Call{Slot, {v[0], v[1], v[2]}});
    v[0].x = v[1].x = v[2].x = 0x7FFF0000; // a routine may change its triple
}

template <int... S> void InstallRecorders(std::integer_sequence<int, S...>)
{
    ((gTriangleRoutines[S] = &Record<S>), ...);
}

class StripRecording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallRecorders(std::make_integer_sequence<int, 128>());
        gCalls.clear();
        mTexel = 0xFFFFFFFF;
        mTexture = TriTexture{&mTexel, 1, 1};
    }
    void TearDown() override { InitTriangleRoutineTable(); }

    TriStripTarget Target(int theFormat = PIXFMT_A8R8G8B8)
    {
        TriStripTarget t{};
        t.mClipX = 0;
        t.mClipY = 0;
        t.mClipWidth = 100;
        t.mClipHeight = 100;
        t.mColour = Tint(0xFFFFFFFF);
        t.mBits = mDummy;
        t.mPitch = 400;
        t.mFormat = theFormat;
        return t;
    }

    uint32_t mTexel;
    TriTexture mTexture;
    uint32_t mDummy[1];
};

TEST_F(StripRecording, StripOrderKeepsTheWinding)
{
    std::vector<TriVertex> v;
    for (int i = 0; i < 5; ++i)
        v.push_back(Vertex(10.0f * i + 10, (i & 1) ? 40.0f : 10.0f));
    TriStripTarget t = Target();
    t.mVertexColours = true;
    RasterizeStrip(t, v.data(), 5);
    ASSERT_EQ(gCalls.size(), 3u);
    const int kExpected[3][3] = {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_EQ(gCalls[k].v[j].x, static_cast<int32_t>(v[kExpected[k][j]].x * 65536)) << k << "," << j;
            EXPECT_EQ(gCalls[k].v[j].y, static_cast<int32_t>(v[kExpected[k][j]].y * 65536)) << k << "," << j;
        }
}

TEST_F(StripRecording, FewerThanThreeVerticesDrawNothing)
{
    TriStripTarget t = Target();
    RasterizeStrip(t, nullptr, 0);
    TriVertex v[2] = {Vertex(1, 1), Vertex(5, 5)};
    RasterizeStrip(t, v, 2);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(StripRecording, FlagsAndFormatChooseTheSlot)
{
    struct Case
    {
        const char* name;
        bool textured, textureAlpha, vertexColours, tint, linear;
        int format;
        int slot;
    } aCases[] = {
        {"untextured", false, false, false, false, false, PIXFMT_A8R8G8B8, 0x00},
        {"untextured linear", false, false, true, false, true, PIXFMT_A8R8G8B8, 0x05},
        {"opaque", true, false, false, false, false, PIXFMT_A8R8G8B8, 0x10},
        {"opaque x8", true, false, false, false, false, PIXFMT_X8R8G8B8, 0x30},
        {"alpha", true, true, false, false, false, PIXFMT_R5G6B5, 0x58},
        {"tint vertex 555", true, false, true, true, false, PIXFMT_X1R5G5B5, 0x76},
        {"all", true, true, true, true, true, PIXFMT_R5G6B5, 0x5F},
    };
    TriVertex v[3] = {Vertex(10, 10), Vertex(50, 10), Vertex(10, 50)};
    for (const Case& c : aCases)
    {
        gCalls.clear();
        TriStripTarget t = Target(c.format);
        t.mTexture = c.textured ? &mTexture : nullptr;
        t.mTextureHeight = 1;
        t.mTextureAlpha = c.textureAlpha;
        t.mVertexColours = c.vertexColours;
        t.mTint = c.tint;
        t.mLinear = c.linear;
        RasterizeStrip(t, v, 3);
        ASSERT_EQ(gCalls.size(), 1u) << c.name;
        EXPECT_EQ(gCalls[0].slot, c.slot) << c.name;
    }
}

TEST_F(StripRecording, UnknownFormatOrMissingTexelsDrawNothing)
{
    TriVertex v[3] = {Vertex(10, 10), Vertex(50, 10), Vertex(10, 50)};
    TriStripTarget t = Target(0x1234);
    RasterizeStrip(t, v, 3);
    t = Target();
    TriTexture aNoPixels{nullptr, 4, 16};
    t.mTexture = &aNoPixels;
    t.mTextureHeight = 4;
    RasterizeStrip(t, v, 3);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(StripRecording, ConversionToFixedPoint)
{
    // 3 x 2 texture; u, v scale by its size; colours go to bits 16-23.
    TriTexture aTexture{&mTexel, 3, 6};
    TriVertex v[3] = {Vertex(10.5f, 20.25f, 0x80FF4001, 0.5f, 1.0f), Vertex(40, 20, 0x00000000, 1.0f, 0.25f),
                      Vertex(10, 60, 0xFFFFFFFF, 0, 0)};
    TriStripTarget t = Target();
    t.mTexture = &aTexture;
    t.mTextureHeight = 2;
    t.mVertexColours = true;
    RasterizeStrip(t, v, 3);
    ASSERT_EQ(gCalls.size(), 1u);
    const TriSpanVertex& s = gCalls[0].v[0];
    EXPECT_EQ(s.x, 0xA8000);
    EXPECT_EQ(s.y, 0x144000);
    EXPECT_EQ(s.u, 0x18000);
    EXPECT_EQ(s.v, 0x20000);
    EXPECT_EQ(s.alpha, 0x800000);
    EXPECT_EQ(s.red, 0xFF0000);
    EXPECT_EQ(s.green, 0x400000);
    EXPECT_EQ(s.blue, 0x10000);
    EXPECT_EQ(gCalls[0].v[1].u, 0x30000);
}

TEST_F(StripRecording, ClippedPolygonIsAFanWithFreshCopies)
{
    // A triangle larger than the clip becomes a 4-sided polygon: two fan
    // triangles sharing the first vertex, each with unchanged copies.
    TriVertex v[3] = {Vertex(-50, -50), Vertex(300, -50), Vertex(-50, 300)};
    TriStripTarget t = Target();
    t.mClipX = 10;
    t.mClipY = 10;
    t.mClipWidth = 50;
    t.mClipHeight = 50;
    t.mVertexColours = true;
    RasterizeStrip(t, v, 3);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0].v[0].x, gCalls[1].v[0].x);
    EXPECT_EQ(gCalls[0].v[0].y, gCalls[1].v[0].y);
    EXPECT_EQ(gCalls[0].v[2].x, gCalls[1].v[1].x);
    for (const Call& c : gCalls)
        for (const TriSpanVertex& s : c.v)
        {
            EXPECT_GE(s.x, 10 << 16);
            EXPECT_LE(s.x, 59 << 16);
            EXPECT_GE(s.y, 10 << 16);
            EXPECT_LE(s.y, 59 << 16);
        }
}

TEST_F(StripRecording, EmptyClipAndOutsideTrianglesDrawNothing)
{
    TriVertex v[3] = {Vertex(10, 10), Vertex(50, 10), Vertex(10, 50)};
    TriStripTarget t = Target();
    t.mClipWidth = 0;
    RasterizeStrip(t, v, 3);
    t = Target();
    t.mClipX = 60;
    t.mClipY = 60;
    t.mClipWidth = 10;
    t.mClipHeight = 10;
    RasterizeStrip(t, v, 3);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(StripRecording, NonFiniteCoordinatesSkipTheirTriangle)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    float aBad[] = {kNaN, kInf, -kInf};
    for (float b : aBad)
    {
        gCalls.clear();
        // Triangles 0 and 1 hold the bad vertex, triangle 2 does not.
        TriVertex v[5] = {Vertex(10, 10), Vertex(b, 10), Vertex(10, 50), Vertex(50, 50), Vertex(20, 60)};
        TriStripTarget t = Target();
        t.mVertexColours = true;
        RasterizeStrip(t, v, 5);
        ASSERT_EQ(gCalls.size(), 1u) << b;
    }
    // A bad texture coordinate only saturates.
    gCalls.clear();
    TriVertex v[3] = {Vertex(10, 10, 0, kNaN, 1e30f), Vertex(50, 10), Vertex(10, 50)};
    TriStripTarget t = Target();
    t.mTexture = &mTexture;
    t.mTextureHeight = 1;
    RasterizeStrip(t, v, 3);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].v[0].u, 0);
    EXPECT_EQ(gCalls[0].v[0].v, INT32_MAX);
}

TEST(TriangleClipper, VertexOnABoundStaysAndMakesNoNewVertex)
{
    TriVertex a = Vertex(0, 0), b = Vertex(9, 0), c = Vertex(0, 9);
    const TriVertex* aTri[3] = {&a, &b, &c};
    ClipVertexPool aPool;
    ClipList anOut;
    EXPECT_EQ(ClipTriangleToRect(aTri, anOut, 0, 9, 0, 9, aPool), 3);
    EXPECT_EQ(aPool.mCount, 0);
    EXPECT_EQ(anOut[0], &a);
    EXPECT_EQ(anOut[3], nullptr);
}

TEST(TriangleClipper, PassesCutAtTheBoundAndTruncateColours)
{
    TriVertex anOut = Vertex(-10, 0, 0x00000000, 0, 0);
    TriVertex anIn = Vertex(10, 4, 0xFFFFFFFF, 1, 0.5f);
    TriVertex p = LerpVertexAtX(anOut, anIn, 0);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.u, 0.5f);
    EXPECT_EQ(p.v, 0.25f);
    EXPECT_EQ(p.color, 0x7F7F7F7Fu); // half way between 0 and 255
    TriVertex q = LerpVertexAtY(anIn, anOut, 2);
    EXPECT_EQ(q.x, 0.0f);

    // Each pass: strict comparisons, new vertices from the pool in order.
    struct Case
    {
        const char* name;
        int (*pass)(ClipList&, const ClipList&, float, ClipVertexPool&);
        float edge;
        int count, created;
    } aCases[] = {
        {"left", ClipPolygonLeft, 5, 3, 2},   {"right", ClipPolygonRight, 5, 4, 2},
        {"top", ClipPolygonTop, 5, 3, 2},     {"bottom", ClipPolygonBottom, 5, 4, 2},
        {"left on vertex", ClipPolygonLeft, 0, 3, 0}, {"left beyond", ClipPolygonLeft, 11, 0, 0},
    };
    TriVertex a = Vertex(0, 0), b = Vertex(10, 0), c = Vertex(0, 10);
    for (const Case& k : aCases)
    {
        ClipList anInList = {&a, &b, &c, nullptr};
        ClipList anOutList;
        ClipVertexPool aPool;
        aPool.mCount = 0;
        EXPECT_EQ(k.pass(anOutList, anInList, k.edge, aPool), k.count) << k.name;
        EXPECT_EQ(aPool.mCount, k.created) << k.name;
        EXPECT_EQ(anOutList[k.count], nullptr) << k.name;
    }
}

// The rest draw for real into guarded, sentinel-filled destinations.

TEST(StripDrawing, LastClipColumnAndRowAreNotDrawn)
{
    InitTriangleRoutineTable();
    GuardedBuffer<uint32_t> aBuffer(10, 8, 0x5A5A5A5A);
    TriVertex v[4] = {Vertex(-5, -5, 0xFF102030), Vertex(20, -5, 0xFF102030), Vertex(-5, 20, 0xFF102030),
                      Vertex(20, 20, 0xFF102030)};
    TriStripTarget t{};
    t.mClipWidth = 10;
    t.mClipHeight = 8;
    t.mColour = Tint(0xFFFFFFFF);
    t.mBits = aBuffer.Bits();
    t.mPitch = aBuffer.Pitch();
    t.mFormat = PIXFMT_X8R8G8B8;
    t.mVertexColours = true;
    RasterizeStrip(t, v, 4);
    std::string aRow = "XXXXXXXXX.\n";
    std::string anExpected;
    for (int i = 0; i < 7; ++i)
        anExpected += aRow;
    anExpected += "..........\n";
    EXPECT_EQ(aBuffer.Mask(), anExpected);
    EXPECT_EQ(aBuffer.At(3, 3), 0xFF102030u);
    EXPECT_EQ(aBuffer.GuardsTouched(), 0);
}

TEST(StripDrawing, TintAndVertexColoursApplyOncePerFanTriangle)
{
    InitTriangleRoutineTable();
    // Clipped into a polygon drawn as several fan triangles: the shared
    // first vertex must not be tinted again by the second triangle.
    GuardedBuffer<uint32_t> aBuffer(20, 20, 0);
    TriVertex v[3] = {Vertex(-30, -30, 0xFFFFFFFF), Vertex(90, -30, 0xFFFFFFFF), Vertex(-30, 90, 0xFFFFFFFF)};
    TriStripTarget t{};
    t.mClipWidth = 20;
    t.mClipHeight = 20;
    t.mColour = Tint(0xFF808080);
    t.mTint = true;
    t.mBits = aBuffer.Bits();
    t.mPitch = aBuffer.Pitch();
    t.mFormat = PIXFMT_X8R8G8B8;
    t.mVertexColours = true;
    RasterizeStrip(t, v, 3);
    // 255 * 128 >> 8 = 127 everywhere.
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(aBuffer.At(x, y), 0xFF7F7F7Fu) << x << "," << y;
}

TEST(StripDrawing, SliversStayInsideTheirColumns)
{
    InitTriangleRoutineTable();
    // Fractions of a pixel high across row 10, hundreds of pixels wide: the
    // short edges' set-up wraps and their span ends are meaningless. Taken
    // literally these write from 45 columns left of the triangle to 33
    // columns right of it.
    const int32_t kSlivers[][6] = {
        {36795689, 655571, 393231, 655233, 28297412, 655546},
        {12664987, 655261, 5263673, 655211, 5729446, 655424},
        {1166159, 655351, 3375248, 655368, 13549516, 655662},
        {187810, 655394, 27245847, 655319, 32582383, 655199},
    };
    const int32_t kShift = 100 << 16;
    for (const int32_t* f : kSlivers)
    {
        GuardedBuffer<uint32_t> aBuffer(800, 20, 0x5A5A5A5A);
        TriSpanVertex aTri[3];
        int32_t aMinX = INT32_MAX, aMaxX = INT32_MIN;
        for (int k = 0; k < 3; ++k)
        {
            aTri[k] = SpanVertex(0, 0, 0xFFFFFFFF);
            aTri[k].x = f[2 * k] + kShift;
            aTri[k].y = f[2 * k + 1];
            aMinX = std::min(aMinX, aTri[k].x);
            aMaxX = std::max(aMaxX, aTri[k].x);
        }
        DispatchTriangle(false, false, true, false, aTri, aBuffer.Bits(), aBuffer.Pitch(), nullptr, nullptr,
                         PIXFMT_X8R8G8B8, false);
        EXPECT_EQ(aBuffer.GuardsTouched(), 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 800; ++x)
                if (aBuffer.At(x, y) != 0x5A5A5A5Au)
                {
                    ASSERT_EQ(y, 10);
                    ASSERT_GE(x, aMinX >> 16) << f[0];
                    ASSERT_LT(x, (aMaxX + 0xFFFF) >> 16) << f[0];
                }
    }
}

} // namespace
