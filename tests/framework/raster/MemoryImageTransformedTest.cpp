// The transformed draws of MemoryImage: stretches, matrix and triangle
// draws through the rasteriser, rotation, and the strip entry point's
// reading of a texture picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RasterTestSupport.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureTriangleStrip.h"
#include "framework/raster/TriangleRasterizer.h"
#include "framework/raster/TriangleRoutines.h"
#include "framework/services/FloatMatrix3.h"

namespace
{

using namespace Vesk;

std::unique_ptr<MemoryImage> Picture(int theWidth, int theHeight, const std::vector<uint32_t>& thePixels)
{
    auto anImage = std::make_unique<MemoryImage>(nullptr);
    anImage->SetPixels(thePixels.data(), theWidth, theHeight, true);
    return anImage;
}

std::unique_ptr<MemoryImage> Solid(int theWidth, int theHeight, uint32_t theColour)
{
    return Picture(theWidth, theHeight, std::vector<uint32_t>(static_cast<size_t>(theWidth) * theHeight, theColour));
}

// Opaque, every pixel its own colour.
std::unique_ptr<MemoryImage> Numbered(int theWidth, int theHeight)
{
    std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth) * theHeight);
    for (size_t i = 0; i < aPixels.size(); ++i)
        aPixels[i] = 0xFF000000u | static_cast<uint32_t>(i + 1) * 0x010203u;
    return Picture(theWidth, theHeight, aPixels);
}

// An opaque source pixel composited over opaque black with weight 255.
uint32_t OverBlack(uint32_t thePixel)
{
    uint32_t aResult = 0xFF000000u;
    for (int aShift = 0; aShift < 24; aShift += 8)
        aResult |= ((((thePixel >> aShift) & 0xFF) * 255) >> 8) << aShift;
    return aResult;
}

uint32_t At(MemoryImage& theImage, int x, int y)
{
    return theImage.GetPixels()[static_cast<size_t>(y) * theImage.mWidth + x];
}

FloatMatrix3 Matrix(float a, float b, float c, float d)
{
    FloatMatrix3 m;
    m.SetIdentity();
    m.m[0][0] = a;
    m.m[0][1] = b;
    m.m[1][0] = c;
    m.m[1][1] = d;
    return m;
}

class TransformedDraw : public ::testing::Test
{
protected:
    void SetUp() override { InitTriangleRoutineTable(); }
};

// ---- the strip entry point reads its texture picture ----

std::vector<int> gSlots;
template <int Slot> void RecordSlot(TriSpanVertex*, void*, int32_t, const TriTexture*, const TriColour*, const TriScissor*)
{
    gSlots.push_back(Slot);
}
template <int... S> void InstallSlotRecorders(std::integer_sequence<int, S...>)
{
    ((gTriangleRoutines[S] = &RecordSlot<S>), ...);
}

class PixelLessPicture : public MemoryImage
{
public:
    PixelLessPicture() : MemoryImage(nullptr) { mWidth = mHeight = 4; }
    uint32_t* GetPixels() override { return nullptr; }
    void CommitBits() override { ++mCommits; }
    int mCommits = 0;
};

TEST_F(TransformedDraw, StripFlagsComeFromThePicture)
{
    InstallSlotRecorders(std::make_integer_sequence<int, 128>());
    auto anOpaque = Solid(2, 2, 0xFF808080);
    auto aHalf = Picture(2, 2, {0xFF808080, 0x80808080, 0xFF808080, 0xFF808080});
    auto aHoled = Picture(2, 2, {0xFF808080, 0x00808080, 0xFF808080, 0xFF808080});
    struct Case
    {
        const char* name;
        MemoryImage* texture;
        Color colour;
        bool linear, vertexColours;
        int format, slot;
    } aCases[] = {
        {"opaque", anOpaque.get(), gWhiteColor, false, false, PIXFMT_A8R8G8B8, 0x10},
        {"alpha", aHalf.get(), gWhiteColor, false, false, PIXFMT_A8R8G8B8, 0x18},
        {"transparency", aHoled.get(), gWhiteColor, false, false, PIXFMT_A8R8G8B8, 0x18},
        {"linear brings alpha", anOpaque.get(), gWhiteColor, true, false, PIXFMT_A8R8G8B8, 0x19},
        {"white of alpha 254 tints", anOpaque.get(), Color(255, 255, 255, 254), false, false, PIXFMT_A8R8G8B8,
         0x12},
        {"vertex colours x8", anOpaque.get(), gWhiteColor, false, true, PIXFMT_X8R8G8B8, 0x34},
        {"untextured keeps linear", nullptr, gWhiteColor, true, true, PIXFMT_R5G6B5, 0x45},
    };
    TriVertex v[3] = {{1, 1, 0, 0, 0xFFFFFFFF}, {9, 1, 1, 0, 0xFFFFFFFF}, {1, 9, 0, 1, 0xFFFFFFFF}};
    uint32_t aDest[1];
    for (const Case& c : aCases)
    {
        gSlots.clear();
        RasterizeTriangleStrip(Rect(0, 0, 10, 10), c.colour, v, 3, c.texture, aDest, 40, c.format, c.linear,
                               c.vertexColours);
        ASSERT_EQ(gSlots.size(), 1u) << c.name;
        EXPECT_EQ(gSlots[0], c.slot) << c.name;
    }
    // A picture without pixel memory is committed but never read.
    PixelLessPicture aSurface;
    gSlots.clear();
    RasterizeTriangleStrip(Rect(0, 0, 10, 10), gWhiteColor, v, 3, &aSurface, aDest, 40, PIXFMT_A8R8G8B8, false,
                           false);
    EXPECT_TRUE(gSlots.empty());
    EXPECT_EQ(aSurface.mCommits, 1);
    InitTriangleRoutineTable();
}

// ---- matrix draws ----

TEST_F(TransformedDraw, IdentityPlacesTheCentreHalfAPixelUpLeft)
{
    auto aSource = Numbered(4, 4);
    auto aDest = Solid(16, 16, 0xFF000000);
    FloatMatrix3 anIdentity;
    anIdentity.SetIdentity();
    aDest->DrawImageTransformed(aSource.get(), 10, 10, anIdentity, Rect(0, 0, 16, 16), gWhiteColor,
                                DRAW_MODE_NORMAL, Rect(0, 0, 4, 4), false);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            bool anInside = x >= 8 && x < 12 && y >= 8 && y < 12;
            ASSERT_EQ(At(*aDest, x, y), anInside ? At(*aSource, x - 8, y - 8) : 0xFF000000u) << x << "," << y;
        }
}

TEST_F(TransformedDraw, ScaledMirroredAndQuarterTurned)
{
    auto aSource = Numbered(4, 2);
    struct Case
    {
        const char* name;
        FloatMatrix3 matrix;
        int left, top, width, height;
        // Source pixel of destination pixel (i, j) of the drawn area.
        int (*sx)(int i, int j);
        int (*sy)(int i, int j);
    } aCases[] = {
        {"scaled 2x", Matrix(2, 0, 0, 2), 6, 8, 8, 4, [](int i, int) { return i / 2; },
         [](int, int j) { return j / 2; }},
        {"mirrored", Matrix(-1, 0, 0, 1), 8, 9, 4, 2, [](int i, int) { return 3 - i; }, [](int, int j) { return j; }},
        {"quarter turn", Matrix(0, -1, 1, 0), 9, 8, 2, 4, [](int, int j) { return j; },
         [](int i, int) { return 1 - i; }},
    };
    for (const Case& c : aCases)
    {
        auto aDest = Solid(20, 20, 0xFF000000);
        aDest->DrawImageTransformed(aSource.get(), 10, 10, c.matrix, Rect(0, 0, 20, 20), gWhiteColor,
                                    DRAW_MODE_NORMAL, Rect(0, 0, 4, 2), false);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
            {
                int i = x - c.left, j = y - c.top;
                bool anInside = i >= 0 && j >= 0 && i < c.width && j < c.height;
                uint32_t anExpected = anInside ? At(*aSource, c.sx(i, j), c.sy(i, j)) : 0xFF000000u;
                ASSERT_EQ(At(*aDest, x, y), anExpected) << c.name << " at " << x << "," << y;
            }
    }
}

TEST_F(TransformedDraw, DestinationFormatFollowsForcedAlphaFlags)
{
    auto aSource = Solid(4, 4, 0x80FFFFFF);
    FloatMatrix3 anIdentity;
    anIdentity.SetIdentity();
    auto aPlain = Solid(8, 8, 0x00000000);
    aPlain->DrawImageTransformed(aSource.get(), 4, 4, anIdentity, Rect(0, 0, 8, 8), gWhiteColor, DRAW_MODE_NORMAL,
                                 Rect(0, 0, 4, 4), false);
    EXPECT_EQ(At(*aPlain, 3, 3) >> 24, 127u); // composited: alpha a - 1
    auto aForced = Solid(8, 8, 0x00000000);
    aForced->ForceAlphaFlags(false, false);
    aForced->DrawImageTransformed(aSource.get(), 4, 4, anIdentity, Rect(0, 0, 8, 8), gWhiteColor,
                                  DRAW_MODE_NORMAL, Rect(0, 0, 4, 4), false);
    EXPECT_EQ(At(*aForced, 3, 3), 0xFF7F7F7Fu); // no alpha kept
}

TEST_F(TransformedDraw, ClipLargerThanThePictureIsCutToIt)
{
    auto aSource = Solid(8, 8, 0xFF00FF00);
    auto aDest = Solid(6, 5, 0xFF000000);
    aDest->DrawImageTransformed(aSource.get(), 3, 3, Matrix(10, 0, 0, 10), Rect(-100, -100, 1000, 1000),
                                gWhiteColor, DRAW_MODE_NORMAL, Rect(0, 0, 8, 8), false);
    EXPECT_EQ(aDest->GetPixels()[6 * 5], BITS_GUARD_VALUE);
    EXPECT_EQ(At(*aDest, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(At(*aDest, 4, 3), 0xFF00FF00u);
    EXPECT_EQ(At(*aDest, 5, 4), 0xFF000000u); // the last column and row stay
}

TEST_F(TransformedDraw, TexturedTrianglesAndVertexColours)
{
    auto aDest = Solid(10, 10, 0xFF000000);
    TriVertex aTris[3] = {{0, 0, 0, 0, 0}, {8, 0, 0, 0, 0}, {0, 8, 0, 0, 0}};
    // No texture and no vertex colour: nothing to draw.
    aDest->DrawTexturedTriangles(nullptr, aTris, 1, Rect(0, 0, 10, 10), gWhiteColor, DRAW_MODE_NORMAL, 0, 0, false);
    EXPECT_EQ(At(*aDest, 1, 1), 0xFF000000u);
    for (TriVertex& v : aTris)
        v.color = 0xFFFF0000;
    aDest->DrawTexturedTriangles(nullptr, aTris, 1, Rect(0, 0, 10, 10), gWhiteColor, DRAW_MODE_NORMAL, 1, 2, false);
    EXPECT_EQ(At(*aDest, 1, 2), 0xFFFF0000u); // moved by the offset
    EXPECT_EQ(At(*aDest, 0, 2), 0xFF000000u);
    auto aTexture = Solid(2, 2, 0xFF0000FF);
    for (TriVertex& v : aTris)
        v.color = 0xFFFFFFFF;
    aTris[1].u = 1;
    aTris[2].v = 1;
    aDest->DrawTexturedTriangles(aTexture.get(), aTris, 1, Rect(0, 0, 10, 10), gWhiteColor, DRAW_MODE_NORMAL, 0, 0,
                                 false);
    EXPECT_EQ(At(*aDest, 0, 0), 0xFF0000FEu); // a white vertex keeps 255/256 of the texel
}

// ---- stretches ----

TEST_F(TransformedDraw, ClipStretchedRects)
{
    Rect aClipped;
    RectD aSrc;
    ASSERT_TRUE(ClipStretchedRects(Rect(10, 10, 20, 10), aClipped, Rect(0, 0, 40, 5), Rect(15, 0, 100, 100),
                                   aClipped == aClipped ? aSrc : aSrc));
    EXPECT_EQ(aClipped, Rect(15, 10, 15, 10));
    EXPECT_DOUBLE_EQ(aSrc.mX, 10);
    EXPECT_DOUBLE_EQ(aSrc.mWidth, 30);
    EXPECT_DOUBLE_EQ(aSrc.mHeight, 5);
    ASSERT_TRUE(ClipStretchedRectsMirrored(Rect(10, 10, 20, 10), aClipped, Rect(0, 0, 40, 5),
                                           Rect(15, 0, 100, 100), aSrc));
    EXPECT_DOUBLE_EQ(aSrc.mX, 0); // the clipped-off left end is the source's right end
    EXPECT_FALSE(ClipStretchedRects(Rect(10, 10, 0, 10), aClipped, Rect(0, 0, 4, 4), Rect(0, 0, 99, 99), aSrc));
    EXPECT_FALSE(ClipStretchedRects(Rect(10, 10, 5, 5), aClipped, Rect(0, 0, 4, 4), Rect(50, 50, 9, 9), aSrc));
}

TEST_F(TransformedDraw, QuickStretchRepeatsSourcePixels)
{
    auto aSource = Numbered(4, 4);
    auto aDest = Solid(10, 10, 0xFF000000);
    aDest->DrawImageStretched(aSource.get(), Rect(1, 1, 8, 8), Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), gWhiteColor,
                              DRAW_MODE_NORMAL, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(At(*aDest, x + 1, y + 1), OverBlack(At(*aSource, x / 2, y / 2))) << x << "," << y;
    EXPECT_EQ(At(*aDest, 0, 0), 0xFF000000u);

    // A tint, or a destination outside the clip, draws nothing.
    auto anOther = Solid(10, 10, 0xFF000000);
    anOther->DrawImageStretched(aSource.get(), Rect(1, 1, 8, 8), Rect(0, 0, 4, 4), Rect(0, 0, 10, 10),
                                Color(255, 0, 0), DRAW_MODE_NORMAL, true);
    anOther->DrawImageStretched(aSource.get(), Rect(1, 1, 3, 3), Rect(0, 0, 4, 4), Rect(5, 5, 5, 5), gWhiteColor,
                                DRAW_MODE_NORMAL, true);
    anOther->DrawImageStretched(aSource.get(), Rect(1, 1, 3, 3), Rect(0, 0, 4, 4), Rect(5, 5, 5, 5), gWhiteColor,
                                DRAW_MODE_NORMAL, false);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(anOther->GetPixels()[i], 0xFF000000u) << i;
}

TEST_F(TransformedDraw, SmoothStretchWorkedValues)
{
    auto aPair = Picture(2, 1, {0xFF000000, 0xFFFF0000});
    auto aDest = Solid(1, 1, 0xFF000000);
    aDest->DrawImageStretched(aPair.get(), Rect(0, 0, 1, 1), Rect(0, 0, 2, 1), Rect(0, 0, 1, 1), gWhiteColor,
                              DRAW_MODE_NORMAL, false);
    EXPECT_EQ(At(*aDest, 0, 0), 0xFF7E0000u); // resampled 127, written (127 * 255) >> 8

    // 1:1 of opaque 255 comes out 254; tint and mode are not read.
    auto aWhite = Solid(3, 3, 0xFFFFFFFF);
    for (int aMode : {DRAW_MODE_NORMAL, DRAW_MODE_ADDITIVE})
    {
        auto aTarget = Solid(3, 3, 0xFF000000);
        aTarget->DrawImageStretched(aWhite.get(), Rect(0, 0, 3, 3), Rect(0, 0, 3, 3), Rect(0, 0, 3, 3),
                                    Color(10, 20, 30, 40), aMode, false);
        for (int i = 0; i < 9; ++i)
            ASSERT_EQ(aTarget->GetPixels()[i], 0xFFFEFEFEu) << aMode << " " << i;
    }
    // Enlarging keeps an opaque source opaque and leaves transparent areas.
    auto aHalf = Picture(2, 2, {0xFFFFFFFF, 0x00000000, 0xFFFFFFFF, 0x00000000});
    auto aWide = Solid(8, 2, 0xFF000000);
    aWide->DrawImageStretched(aHalf.get(), Rect(0, 0, 8, 2), Rect(0, 0, 2, 2), Rect(0, 0, 8, 2), gWhiteColor,
                              DRAW_MODE_NORMAL, false);
    EXPECT_EQ(At(*aWide, 0, 0), 0xFFFEFEFEu);
    EXPECT_EQ(At(*aWide, 7, 1), 0xFF000000u);
}

// Every pixel of a smooth stretch, for shrinking, enlarging and mixed
// factors, clipped or cut by the picture's edge, of a source with varied
// colour and alpha over a varied destination. The digests pin the result
// however the passes hold their sums.
TEST_F(TransformedDraw, SmoothStretchWholePictures)
{
    std::vector<uint32_t> aPixels(97 * 61);
    uint32_t x = 2463534242u;
    for (uint32_t& p : aPixels)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        p = x;
    }
    auto aSource = Picture(97, 61, aPixels);
    struct Case
    {
        const char* what;
        Rect dest, src, clip;
        uint64_t digest;
    } cases[] = {
        {"shrink", Rect(3, 2, 40, 25), Rect(0, 0, 97, 61), Rect(0, 0, 220, 160), 11547634407129051730ull},
        {"enlarge", Rect(0, 0, 203, 150), Rect(0, 0, 97, 61), Rect(0, 0, 220, 160), 17573254853869256262ull},
        {"narrower, taller", Rect(5, 1, 31, 140), Rect(0, 0, 97, 61), Rect(0, 0, 220, 160), 18340271639458722939ull},
        {"wider, shorter", Rect(1, 5, 210, 17), Rect(0, 0, 97, 61), Rect(0, 0, 220, 160), 573119243303590392ull},
        {"near one to one", Rect(2, 2, 96, 60), Rect(0, 0, 97, 61), Rect(0, 0, 220, 160), 4939029186687394676ull},
        {"clipped on every side", Rect(-20, -15, 180, 130), Rect(7, 5, 80, 50), Rect(10, 12, 150, 90), 15442026197722395086ull},
        {"source past the edge", Rect(0, 0, 120, 90), Rect(50, 30, 80, 60), Rect(0, 0, 220, 160), 3086119693503055514ull},
        {"one row", Rect(0, 7, 150, 1), Rect(0, 0, 97, 61), Rect(0, 0, 220, 160), 2376517275674522869ull},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> aBack(220 * 160);
        for (size_t i = 0; i < aBack.size(); ++i)
            aBack[i] = (i % 3 == 0 ? 0xFF000000u : 0x80000000u) | static_cast<uint32_t>(i * 2654435761u >> 8);
        auto aDest = Picture(220, 160, aBack);
        aDest->DrawImageStretched(aSource.get(), c.dest, c.src, c.clip, gWhiteColor, DRAW_MODE_NORMAL, false);
        EXPECT_FALSE(std::equal(aBack.begin(), aBack.end(), aDest->GetPixels())) << c.what;
        uint64_t aDigest = 1469598103934665603ull;
        const uint32_t* aBits = aDest->GetPixels();
        for (size_t i = 0; i < aBack.size(); ++i)
            aDigest = (aDigest ^ aBits[i]) * 1099511628211ull;
        EXPECT_EQ(aDigest, c.digest) << c.what;
    }
}

// ---- rotation ----

TEST_F(TransformedDraw, RotatedClipBox)
{
    RectD aBox;
    ASSERT_TRUE(ComputeRotatedClip(5, 6, Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), aBox, 0, 0, 0));
    EXPECT_DOUBLE_EQ(aBox.mX, 5);
    EXPECT_DOUBLE_EQ(aBox.mY, 6);
    EXPECT_DOUBLE_EQ(aBox.mWidth, 4);
    EXPECT_DOUBLE_EQ(aBox.mHeight, 2);
    // A quarter turn about the origin: (w, 0) goes to (0, -w).
    ASSERT_TRUE(ComputeRotatedClip(10, 10, Rect(0, 0, 4, 2), Rect(0, 0, 100, 100), aBox, 0, 0, M_PI / 2));
    EXPECT_NEAR(aBox.mX, 10, 1e-5);
    EXPECT_NEAR(aBox.mY, 6, 1e-5);
    EXPECT_NEAR(aBox.mWidth, 2, 1e-5);
    EXPECT_NEAR(aBox.mHeight, 4, 1e-5);
    EXPECT_FALSE(ComputeRotatedClip(10, 10, Rect(0, 0, 4, 2), Rect(50, 50, 10, 10), aBox, 0, 0, 0));
}

TEST_F(TransformedDraw, SubpixelAtWholePixelsCopiesTheInterior)
{
    auto aSource = Numbered(5, 4);
    auto aDest = Solid(12, 12, 0xFF000000);
    aDest->DrawImageAtSubpixel(aSource.get(), 3, 2, Rect(0, 0, 5, 4), Rect(0, 0, 12, 12), gWhiteColor,
                               DRAW_MODE_NORMAL);
    // Pixels whose 2x2 neighbourhood lies in the source: all but the last
    // column and row.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
        {
            bool anInside = x >= 3 && x < 7 && y >= 2 && y < 5;
            ASSERT_EQ(At(*aDest, x, y), anInside ? At(*aSource, x - 3, y - 2) : 0xFF000000u) << x << "," << y;
        }
}

TEST_F(TransformedDraw, RotatedDrawStaysInItsBox)
{
    auto aSource = Solid(16, 8, 0xFFFFFFFF);
    auto aDest = Solid(40, 40, 0xFF000000);
    aDest->DrawImageRotated(aSource.get(), 12, 14, Rect(0, 0, 16, 8), Rect(0, 0, 40, 40), gWhiteColor,
                            DRAW_MODE_NORMAL, 0.5, 8, 4);
    RectD aBox;
    ASSERT_TRUE(ComputeRotatedClip(12, 14, Rect(0, 0, 16, 8), Rect(0, 0, 40, 40), aBox, 8, 4, 0.5));
    int aDrawn = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (At(*aDest, x, y) != 0xFF000000u)
            {
                ++aDrawn;
                ASSERT_GE(x, std::floor(aBox.mX));
                ASSERT_LT(x, std::ceil(aBox.mX + aBox.mWidth));
                ASSERT_GE(y, std::floor(aBox.mY));
                ASSERT_LT(y, std::ceil(aBox.mY + aBox.mHeight));
            }
    EXPECT_GT(aDrawn, 16 * 8 / 2);
    // The centre of the sprite is drawn in full.
    EXPECT_EQ(At(*aDest, 20, 18), 0xFFFFFFFFu);
}

// ---- a scene to look at ----

uint32_t Hash(MemoryImage& theImage)
{
    uint32_t h = 2166136261u;
    const uint32_t* p = theImage.GetPixels();
    for (int i = 0; i < theImage.mWidth * theImage.mHeight; ++i)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// A ringed disc with soft alpha edges and a bar, so turns and mirrors show.
std::unique_ptr<MemoryImage> Sprite()
{
    const int N = 48;
    std::vector<uint32_t> aPixels(N * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
        {
            double dx = x + 0.5 - N / 2.0, dy = y + 0.5 - N / 2.0, r = std::sqrt(dx * dx + dy * dy);
            double anAlpha = std::clamp((N / 2.0 - r) * 64, 0.0, 255.0);
            uint32_t aRed = (static_cast<int>(r) / 4) % 2 ? 230 : 40;
            uint32_t aGreen = static_cast<uint32_t>(x * 255 / N);
            uint32_t aBlue = y < 10 && x > 20 ? 255 : 60;
            aPixels[y * N + x] = (static_cast<uint32_t>(anAlpha) << 24) | (aRed << 16) | (aGreen << 8) | aBlue;
        }
    return Picture(N, N, aPixels);
}

TEST_F(TransformedDraw, RotatedSpriteScene)
{
    auto aSprite = Sprite();
    std::vector<uint32_t> aBackground(200 * 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            aBackground[y * 200 + x] = ((x / 10 + y / 10) % 2) ? 0xFF303848 : 0xFF505868;
    auto aScene = Picture(200, 120, aBackground);
    const Rect aClip(0, 0, 200, 120);
    const Rect aSrc(0, 0, 48, 48);
    for (int i = 0; i < 5; ++i)
    {
        float anAngle = 0.45f * i;
        float aScale = 0.6f + 0.25f * i;
        FloatMatrix3 m = Matrix(aScale * std::cos(anAngle), aScale * std::sin(anAngle), -aScale * std::sin(anAngle),
                                aScale * std::cos(anAngle));
        Color aTint = i == 3 ? Color(255, 160, 60, 200) : gWhiteColor;
        aScene->DrawImageTransformed(aSprite.get(), 20.0f + i * 38.0f, 40.0f, m, aClip, aTint, DRAW_MODE_NORMAL, aSrc,
                                     (i & 1) != 0);
    }
    aScene->DrawImageRotated(aSprite.get(), 20, 70, aSrc, aClip, gWhiteColor, DRAW_MODE_NORMAL, 0.7, 24, 24);
    aScene->DrawImageStretched(aSprite.get(), Rect(80, 80, 60, 36), aSrc, aClip, gWhiteColor, DRAW_MODE_NORMAL, true);
    aScene->DrawImageStretched(aSprite.get(), Rect(150, 84, 40, 30), aSrc, aClip, gWhiteColor, DRAW_MODE_NORMAL, false);
    TriVertex aGradient[3] = {{2, 118, 0, 0, 0xFFFF0000}, {70, 118, 0, 0, 0x8000FF00}, {36, 90, 0, 0, 0xFF0000FF}};
    aScene->DrawTexturedTriangles(nullptr, aGradient, 1, aClip, gWhiteColor, DRAW_MODE_NORMAL, 0, 0, false);

    // Written four times enlarged for looking at; the hash pins what was
    // looked at.
    const int kZoom = 4;
    ImageLib::Image aCopy(200 * kZoom, 120 * kZoom);
    for (int y = 0; y < 120 * kZoom; ++y)
        for (int x = 0; x < 200 * kZoom; ++x)
            aCopy.mBits[y * 200 * kZoom + x] = At(*aScene, x / kZoom, y / kZoom);
    ImageLib::SavePNG(std::string(QUOBBLE_BINARY_DIR) + "/raster-rotated-scene.png", &aCopy);
    EXPECT_EQ(Hash(*aScene), 0x51fae65au) << std::hex << "scene hash 0x" << Hash(*aScene);
}

// A transformed draw passes over what is clear in the picture; once the
// picture's pixels change, the new ones are drawn, however they changed.
TEST_F(TransformedDraw, PixelsThatWereClearShowOnceThePictureChanges)
{
    const uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;
    std::vector<uint32_t> aHalf(8 * 4, 0), aWhole(8 * 4, kBlue);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            aHalf[(size_t)(y * 8 + x)] = aWhole[(size_t)(y * 8 + x)] = kRed;
    for (int y = 0; y < 4; ++y)
        aWhole[(size_t)(y * 8 + 7)] = 0; // still a picture with clear pixels
    struct Case
    {
        const char* name;
        void (*change)(MemoryImage&, const std::vector<uint32_t>&);
    } aCases[] = {
        {"new pixels", [](MemoryImage& p, const std::vector<uint32_t>& v) { p.SetPixels(v.data(), 8, 4, true); }},
        {"pixels written and marked",
         [](MemoryImage& p, const std::vector<uint32_t>& v) {
             std::copy(v.begin(), v.end(), p.GetPixels());
             p.MarkBitsChanged();
         }},
    };
    for (const Case& c : aCases)
    {
        auto aPicture = Picture(8, 4, aHalf);
        auto aScreen = Solid(16, 8, 0xFF000000u);
        FloatMatrix3 aDoubled = Matrix(2, 0, 0, 2);
        aScreen->DrawImageTransformed(aPicture.get(), 8, 4, aDoubled, Rect(0, 0, 16, 8), gWhiteColor,
                                      DRAW_MODE_NORMAL, Rect(0, 0, 8, 4), false);
        EXPECT_EQ(At(*aScreen, 12, 4), kRed) << c.name;
        EXPECT_EQ(At(*aScreen, 2, 4), 0xFF000000u) << c.name;
        c.change(*aPicture, aWhole);
        aScreen->DrawImageTransformed(aPicture.get(), 8, 4, aDoubled, Rect(0, 0, 16, 8), gWhiteColor,
                                      DRAW_MODE_NORMAL, Rect(0, 0, 8, 4), false);
        EXPECT_EQ(At(*aScreen, 2, 4), kBlue) << c.name;
    }
}

} // namespace

namespace
{

using namespace Vesk;

// A picture with clear margins and a hole, alphas on both sides of 8.
std::unique_ptr<MemoryImage> Sprite(int theWidth, int theHeight)
{
    std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth) * theHeight);
    for (int y = 0; y < theHeight; ++y)
        for (int x = 0; x < theWidth; ++x)
        {
            uint32_t anAlpha = x < 2 + y % 3 || (x == 6 && y > 3) ? 5 : 0x20 + (x * 37 + y * 11) % 0xE0;
            aPixels[static_cast<size_t>(y) * theWidth + x] = anAlpha << 24 | ((x * 0x1503 + y * 0x0B1107) & 0xFFFFFF);
        }
    return Picture(theWidth, theHeight, aPixels);
}

// Pictures drawn whole, and drawn again tile by tile with a scissor per tile
// that together cover the target, must leave the same bytes: turned,
// stretched, mirrored, shifted by fractions, tinted, clear and opaque
// pictures (the texture-alpha routines and the plain one), smooth and
// nearest, partly off the target or the clip, in 32 and 16 bits.
TEST_F(TransformedDraw, ScissoredTilesDrawWhatTheWholeDrawDoes)
{
    auto aSprite = Sprite(13, 9);
    auto anOpaque = Numbered(7, 6);
    struct Case
    {
        const char* name;
        MemoryImage* picture;
        FloatMatrix3 matrix;
        float x, y;
        uint32_t tint;
        bool smooth;
    } aCases[] = {
        {"turned", aSprite.get(), Matrix(0.8f, -0.6f, 0.6f, 0.8f), 20.3f, 17.6f, 0xFFFFFFFF, false},
        {"turned smooth", aSprite.get(), Matrix(0.8f, -0.6f, 0.6f, 0.8f), 20.3f, 17.6f, 0xFFFFFFFF, true},
        {"stretched", aSprite.get(), Matrix(3.3f, 0, 0, 1.7f), 25.5f, 15.25f, 0xFFFFFFFF, false},
        {"shrunk", aSprite.get(), Matrix(0.45f, 0, 0, 0.6f), 11.7f, 9.1f, 0xFFFFFFFF, false},
        {"mirrored", aSprite.get(), Matrix(-2.1f, 0, 0, 1.4f), 30.4f, 20.8f, 0xFFFFFFFF, false},
        {"upside down", aSprite.get(), Matrix(1.0f, 0, 0, -1.0f), 14.0f, 12.0f, 0xFFFFFFFF, false},
        {"shifted by fractions", aSprite.get(), Matrix(1, 0, 0, 1), 17.37f, 11.81f, 0xFFFFFFFF, false},
        {"whole pixels", aSprite.get(), Matrix(1, 0, 0, 1), 17.5f, 11.5f, 0xFFFFFFFF, false},
        {"tinted", aSprite.get(), Matrix(1.9f, 0.4f, -0.3f, 2.2f), 22.6f, 19.2f, 0x9080C040, false},
        {"tinted smooth", aSprite.get(), Matrix(1.9f, 0.4f, -0.3f, 2.2f), 22.6f, 19.2f, 0x9080C040, true},
        {"opaque", anOpaque.get(), Matrix(2.7f, 1.1f, -1.3f, 2.4f), 24.2f, 18.9f, 0xFFFFFFFF, false},
        {"opaque tinted", anOpaque.get(), Matrix(2.7f, 1.1f, -1.3f, 2.4f), 24.2f, 18.9f, 0xC0FF8020, false},
        {"off the left and top", aSprite.get(), Matrix(4.0f, 1.0f, -1.0f, 3.0f), 2.3f, 1.6f, 0xFFFFFFFF, false},
        {"off the right and bottom", aSprite.get(), Matrix(-3.5f, 0, 0.2f, 3.1f), 44.7f, 33.2f, 0xFFFFFFFF, true},
    };
    const int W = 47, H = 37;
    const Rect kClips[] = {Rect(0, 0, W, H), Rect(4, 3, 35, 29)};
    const int kFormats[] = {PIXFMT_A8R8G8B8, PIXFMT_X8R8G8B8, PIXFMT_R5G6B5, PIXFMT_X1R5G5B5};
    const int kTiles[][2] = {{1, 1}, {5, 3}, {16, 11}};
    for (const Case& c : aCases)
        for (int aFormat : kFormats)
            for (const Rect& aClip : kClips)
                for (const auto& aTile : kTiles)
                {
                    int aBytes = aFormat == PIXFMT_R5G6B5 || aFormat == PIXFMT_X1R5G5B5 ? 2 : 4;
                    std::vector<uint8_t> aWhole(static_cast<size_t>(W * H * aBytes));
                    for (size_t i = 0; i < aWhole.size(); ++i)
                        aWhole[i] = static_cast<uint8_t>(i * 29 + i / 7);
                    std::vector<uint8_t> aTiled = aWhole;
                    Color aTint((c.tint >> 16) & 0xFF, (c.tint >> 8) & 0xFF, c.tint & 0xFF, c.tint >> 24);
                    Rect aSource(0, 0, c.picture->mWidth, c.picture->mHeight);
                    DrawTransformedToBits(aSource, c.picture, c.x, c.y, c.matrix, aClip, aTint, aWhole.data(),
                                          W * aBytes, aFormat, c.smooth);
                    for (int y = -1; y < H; y += aTile[1])
                        for (int x = -2; x < W; x += aTile[0])
                        {
                            Rect aScissor(x, y, aTile[0], aTile[1]);
                            DrawTransformedToBits(aSource, c.picture, c.x, c.y, c.matrix, aClip, aTint,
                                                  aTiled.data(), W * aBytes, aFormat, c.smooth, &aScissor);
                        }
                    ASSERT_TRUE(aWhole == aTiled) << c.name << ", format " << std::hex << aFormat << std::dec
                                                  << ", clip " << aClip.mX << ", tiles " << aTile[0] << "x"
                                                  << aTile[1];
                }
}

} // namespace
