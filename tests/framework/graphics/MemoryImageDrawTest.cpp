#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PictureFixtures.h"
#include "framework/graphics/MemoryImage.h"

using namespace Vesk;
using namespace TestPictures;

namespace
{

struct FillCase
{
    const char* mName;
    Color mColor;
    int mMode;
    uint32_t mDest;
    uint32_t mExpected;
};

TEST(MemoryImageDrawTest, FillTable)
{
    const FillCase aCases[] = {
        {"opaque stores exactly", Color(200, 100, 50), DRAW_MODE_NORMAL, 0x12345678, 0xFFC86432},
        {"half alpha over transparent", Color(200, 100, 50, 128), DRAW_MODE_NORMAL, 0x00000000,
         0x80C76331},
        {"half alpha over opaque", Color(200, 100, 50, 128), DRAW_MODE_NORMAL, 0xFF000000,
         0xFF643219},
        {"union alpha", Color(0x10, 0x20, 0x30, 0x40), DRAW_MODE_NORMAL, 0x80FFFFFF, 0x9F9FA6AC},
        {"alpha 0 changes nothing", Color(200, 100, 50, 0), DRAW_MODE_NORMAL, 0x12345678,
         0x12345678},
        {"additive fills like normal", Color(200, 100, 50, 128), DRAW_MODE_ADDITIVE, 0xFF000000,
         0xFF643219},
    };
    for (const FillCase& c : aCases)
    {
        MemoryImage anImage;
        FillSolid(anImage, 3, 2, c.mDest);
        anImage.FillRectangle(Rect(1, 0, 2, 1), c.mColor, c.mMode);
        EXPECT_EQ(Pixels(anImage), (std::vector<uint32_t>{c.mDest, c.mExpected, c.mExpected,
                                                          c.mDest, c.mDest, c.mDest}))
            << c.mName;
    }
}

// The blended fill of every fill alpha over every destination alpha, in
// runs of one alpha (the vector path) and mixed (the pixel path), against
// the union-alpha rule computed here with its two divisions.
TEST(MemoryImageDrawTest, BlendedFillMatchesTheRuleForEveryAlphaPair)
{
    const int kWidth = 256 * 8 + 5; // eight of each destination alpha, then a tail
    std::vector<uint32_t> aDest(kWidth * 2);
    for (int x = 0; x < kWidth; x++)
    {
        uint32_t aRgb = (static_cast<uint32_t>(x) * 2654435761u) & 0xFFFFFF;
        aDest[x] = (static_cast<uint32_t>(std::min(x / 8, 255)) << 24) | aRgb;      // runs of one alpha
        aDest[kWidth + x] = (static_cast<uint32_t>(x * 7 % 256) << 24) | aRgb;    // mixed
    }
    const uint32_t kColor = 0xC86419; // (200, 100, 25)
    for (uint32_t a = 1; a < 255; a++)
    {
        MemoryImage anImage;
        anImage.SetPixels(aDest.data(), kWidth, 2, true);
        anImage.FillRectangle(Rect(0, 0, kWidth, 2), Color(200, 100, 25, static_cast<int>(a)), DRAW_MODE_NORMAL);
        const uint32_t* aGot = anImage.GetPixels();
        for (int i = 0; i < kWidth * 2; i++)
        {
            uint32_t d = aDest[i], Ad = d >> 24;
            uint32_t aNew = Ad + (255 - Ad) * a / 255;
            uint32_t h = a * 255 / aNew, g = 256 - h;
            uint32_t aExpected = aNew << 24;
            for (int shift : {16, 8, 0})
                aExpected |= ((((kColor >> shift) & 0xFF) * h + ((d >> shift) & 0xFF) * g) >> 8) << shift;
            ASSERT_EQ(aGot[i], aExpected) << "alpha " << a << " over " << std::hex << d;
        }
    }
}

TEST(MemoryImageDrawTest, FillsClearsAndEmptyRectsMarkChanges)
{
    MemoryImage anImage;
    FillSolid(anImage, 2, 2, 0xFFFFFFFF);
    anImage.GetRLAlphaData();
    int aCount = anImage.mChangeCount;
    anImage.FillRectangle(Rect(0, 0, 0, 0), Color(1, 2, 3), DRAW_MODE_NORMAL);
    EXPECT_EQ(anImage.mChangeCount, aCount + 1);
    EXPECT_EQ(anImage.mRLAlphaData, nullptr);
    anImage.ClearRectangle(Rect(1, 1, 1, 1));
    EXPECT_EQ(Pixels(anImage),
              (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000000}));
    // A request reaching outside the picture stays inside it.
    anImage.FillRectangle(Rect(-5, -5, 100, 100), Color(0, 0, 0), DRAW_MODE_NORMAL);
    EXPECT_EQ(Pixels(anImage), std::vector<uint32_t>(4, 0xFF000000));
    EXPECT_EQ(anImage.mBits[4], BITS_GUARD_VALUE);
}

struct CopyCase
{
    const char* mName;
    uint32_t mSource;
    uint32_t mDest;
    bool mDestHasAlpha; // committed from the destination's pixels otherwise
    Color mTint;
    int mMode;
    uint32_t mExpected;
};

// Every copy path, in 32-bit and in palette form of the source.
TEST(MemoryImageDrawTest, CopyPathTable)
{
    const CopyCase aCases[] = {
        {"A opaque copies", 0xFFC86432, 0xFF204060, false, gWhiteColor, DRAW_MODE_NORMAL,
         0xFFC86432},
        {"A transparent skips", 0x00C86432, 0xFF204060, false, gWhiteColor, DRAW_MODE_NORMAL,
         0xFF204060},
        {"A blends red over blue", 0x80FF0000, 0xFF0000FF, false, gWhiteColor, DRAW_MODE_NORMAL,
         0xFF7F007F},
        {"A blends", 0x40C86432, 0xFF204060, false, gWhiteColor, DRAW_MODE_NORMAL, 0xFF4A4954},
        {"B partial onto transparent", 0x80FF0000, 0x00000000, true, gWhiteColor,
         DRAW_MODE_NORMAL, 0x80FE0000},
        {"B opaque writes 255 as 254", 0xFF00FF00, 0x00000000, true, gWhiteColor,
         DRAW_MODE_NORMAL, 0xFF00FE00},
        {"B union alpha", 0x80FFFFFF, 0x80000000, true, gWhiteColor, DRAW_MODE_NORMAL,
         0xBFA9A9A9},
        {"B transparent skips", 0x00FFFFFF, 0x80000000, true, gWhiteColor, DRAW_MODE_NORMAL,
         0x80000000},
        {"C1 grey tint", 0xFFC86432, 0xFF000000, false, Color(128, 128, 128, 255),
         DRAW_MODE_NORMAL, 0xFF633118},
        {"C1 grey tint half alpha", 0xFFC86432, 0xFF204060, false, Color(128, 128, 128, 128),
         DRAW_MODE_NORMAL, 0xFF42393C},
        {"C1 white with alpha", 0x80C86432, 0x00000000, true, Color(255, 255, 255, 200),
         DRAW_MODE_NORMAL, 0x64C66330},
        {"C2 red tint", 0xFFC86432, 0xFF000000, false, Color(255, 0, 0, 255), DRAW_MODE_NORMAL,
         0xFFC60000},
        {"C2 colour tint", 0xFFC86432, 0xFF204060, false, Color(10, 200, 90, 128),
         DRAW_MODE_NORMAL, 0xFF134738},
        {"tint alpha 0 draws nothing", 0xFFC86432, 0xFF204060, false, Color(10, 200, 90, 0),
         DRAW_MODE_NORMAL, 0xFF204060},
        {"additive saturates, keeps dest alpha", 0xFFFFFFFF, 0x80646464, true, gWhiteColor,
         DRAW_MODE_ADDITIVE, 0x80FFFFFF},
        {"additive ignores alpha of a source without partial alpha", 0x00C86432, 0xFF101010,
         false, gWhiteColor, DRAW_MODE_ADDITIVE, 0xFFD87442},
        {"additive tinted, opaque source", 0xFFC86432, 0xFF101010, false,
         Color(255, 128, 64, 200), DRAW_MODE_ADDITIVE, 0xFFAC3719},
        {"additive tint alpha 0 adds nothing", 0xFFC86432, 0xFF101010, false,
         Color(255, 128, 64, 0), DRAW_MODE_ADDITIVE, 0xFF101010},
        {"mode 2 draws nothing", 0xFFC86432, 0xFF101010, false, gWhiteColor, 2, 0xFF101010},
    };
    for (bool asPalette : {false, true})
    {
        for (const CopyCase& c : aCases)
        {
            MemoryImage aSource;
            FillSolid(aSource, 3, 1, c.mSource);
            if (asPalette)
            {
                ASSERT_TRUE(aSource.Palletize());
            }
            MemoryImage aDest;
            FillSolid(aDest, 4, 1, c.mDest);
            ASSERT_EQ(aDest.mHasAlpha || aDest.mHasTrans, c.mDestHasAlpha) << c.mName;
            aDest.DrawImageAt(&aSource, 1, 0, Rect(0, 0, 3, 1), c.mTint, c.mMode);
            EXPECT_EQ(Pixels(aDest),
                      (std::vector<uint32_t>{c.mDest, c.mExpected, c.mExpected, c.mExpected}))
                << c.mName << (asPalette ? " (palette)" : "");
        }
    }
}

TEST(MemoryImageDrawTest, AdditiveWeighsBySourceAlphaWhenItHasPartialAlpha)
{
    MemoryImage aSource;
    Fill(aSource, 2, 1, {0x80C86432, 0xFF000000});
    ASSERT_TRUE(aSource.mHasAlpha);
    struct Case
    {
        Color mTint;
        uint32_t mExpected;
    };
    for (const Case& c : {Case{gWhiteColor, 0xFF744229}, Case{Color(255, 128, 64, 200), 0xFF5E2314}})
    {
        MemoryImage aDest;
        FillSolid(aDest, 2, 1, 0xFF101010);
        aDest.DrawImageAt(&aSource, 0, 0, Rect(0, 0, 2, 1), c.mTint, DRAW_MODE_ADDITIVE);
        EXPECT_EQ(Pixels(aDest)[0], c.mExpected);
        EXPECT_EQ(Pixels(aDest)[1], 0xFF101010u);
    }
}

TEST(MemoryImageDrawTest, RunCopyWalksRunsOfASubRectangle)
{
    // Runs 3 2 1 / 2 1 ... : the copy starts inside a run and a run is cut
    // at the end of the source rectangle.
    MemoryImage aSource;
    Fill(aSource, 6, 1, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x00FFFFFF, 0x00FFFFFF, 0x80FFFFFF});
    MemoryImage aDest;
    FillSolid(aDest, 5, 1, 0xFF000000);
    aDest.DrawImageAt(&aSource, 0, 0, Rect(1, 0, 5, 1), gWhiteColor, DRAW_MODE_NORMAL);
    EXPECT_EQ(Pixels(aDest), (std::vector<uint32_t>{0xFF00FF00, 0xFFFF0000, 0xFF000000,
                                                    0xFF000000, 0xFF7F7F7F}));
}

TEST(MemoryImageDrawTest, CopyIsKeptInsideBothPictures)
{
    MemoryImage aSource;
    FillSolid(aSource, 2, 2, 0xFFFFFFFF);
    MemoryImage aDest;
    FillSolid(aDest, 2, 2, 0xFF000000);
    aDest.DrawImageAt(&aSource, -1, -1, Rect(-1, -1, 5, 5), gWhiteColor, DRAW_MODE_NORMAL);
    EXPECT_EQ(Pixels(aDest),
              (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
    EXPECT_EQ(aDest.mBits[4], BITS_GUARD_VALUE);
    Image aPlain;
    aDest.DrawImageAt(&aPlain, 0, 0, Rect(0, 0, 1, 1), gWhiteColor, DRAW_MODE_NORMAL);
}

std::vector<std::pair<int, int>> LitPixels(MemoryImage& theImage)
{
    std::vector<std::pair<int, int>> aLit;
    const uint32_t* aBits = theImage.GetPixels();
    for (int y = 0; y < theImage.mHeight; y++)
        for (int x = 0; x < theImage.mWidth; x++)
            if (aBits[y * theImage.mWidth + x] != 0)
                aLit.push_back({x, y});
    return aLit;
}

TEST(MemoryImageDrawTest, LineWalks)
{
    struct Case
    {
        double x1, y1, x2, y2;
        std::vector<std::pair<int, int>> mPixels;
    };
    const Case aCases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {1, 4, 2, 0, {{2, 0}, {2, 1}, {2, 2}, {1, 3}, {1, 4}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {1.7, 2, 4.2, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}}, // horizontal: a fill
        {3, 4, 3, 1, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},     // vertical: a fill
    };
    for (const Case& c : aCases)
    {
        MemoryImage anImage;
        anImage.CreateEmpty(6, 6);
        anImage.DrawLine(c.x1, c.y1, c.x2, c.y2, Color(255, 255, 255), DRAW_MODE_NORMAL);
        auto aLit = LitPixels(anImage);
        std::sort(aLit.begin(), aLit.end(), [](auto a, auto b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        auto anExpected = c.mPixels;
        std::sort(anExpected.begin(), anExpected.end(), [](auto a, auto b) {
            return a.second != b.second ? a.second < b.second : a.first < b.first;
        });
        EXPECT_EQ(aLit, anExpected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(MemoryImageDrawTest, LinePixelValues)
{
    MemoryImage anImage;
    FillSolid(anImage, 3, 3, 0x00204060);
    anImage.DrawLine(0, 0, 2, 2, Color(255, 255, 255), DRAW_MODE_NORMAL);
    EXPECT_EQ(Pixels(anImage)[0], 0xFFFEFEFEu); // 255 written as 254, alpha 255
    anImage.DrawLine(0, 2, 2, 0, Color(200, 100, 50, 128), DRAW_MODE_NORMAL);
    EXPECT_EQ(Pixels(anImage)[6], 0xFF745249u);
    anImage.DrawLine(0, 1, 2, 0, Color(200, 100, 50, 128), DRAW_MODE_ADDITIVE);
    // tr = 128 x 200 / 255 = 100, tg = 50, tb = 25 added to (0x20, 0x40, 0x60).
    EXPECT_EQ(Pixels(anImage)[3], 0xFF847279u);
}

TEST(MemoryImageDrawTest, SmoothLines)
{
    MemoryImage anImage;
    FillSolid(anImage, 8, 8, 0xFF000000);
    std::vector<uint32_t> aBefore = Pixels(anImage);
    anImage.DrawSmoothLine(0, 0, 7, 3, Color(255, 255, 255), DRAW_MODE_ADDITIVE);
    EXPECT_EQ(Pixels(anImage), aBefore);
    anImage.DrawSmoothLine(0, 1, 7, 1, Color(255, 255, 255), DRAW_MODE_ADDITIVE);
    EXPECT_EQ(Pixels(anImage)[8], 0xFFFFFFFFu); // horizontal: a fill in any mode

    MemoryImage aSmooth;
    FillSolid(aSmooth, 8, 8, 0xFF000000);
    aSmooth.DrawSmoothLine(0, 0, 7, 7, Color(255, 255, 255), DRAW_MODE_NORMAL);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(Pixels(aSmooth)[i * 9] & 0xFF, 254u) << i; // full coverage on the diagonal
    // Half way between two rows both get about half the colour.
    MemoryImage aHalf;
    FillSolid(aHalf, 8, 4, 0xFF000000);
    aHalf.DrawSmoothLine(0, 1.5, 7, 1.5 + 0.0001, Color(255, 255, 255), DRAW_MODE_NORMAL);
    uint32_t anUpper = Pixels(aHalf)[8 + 3] & 0xFF;
    uint32_t aLower = Pixels(aHalf)[16 + 3] & 0xFF;
    EXPECT_NEAR(static_cast<int>(anUpper), 127, 2);
    EXPECT_NEAR(static_cast<int>(aLower), 127, 2);
    // The neighbour row is left out at the bottom edge.
    MemoryImage anEdge;
    FillSolid(anEdge, 4, 2, 0xFF000000);
    anEdge.DrawSmoothLine(0, 0.5, 3, 1.5, Color(255, 255, 255), DRAW_MODE_NORMAL);
    EXPECT_EQ(anEdge.mBits[8], BITS_GUARD_VALUE);
}

TEST(MemoryImageDrawTest, CoverageSpans)
{
    MemoryImage anImage;
    FillSolid(anImage, 4, 2, 0xFF000000);
    const unsigned char aCoverage[] = {0, 127, 255, 9, 9, 9, 9, 9};
    Span aSpan = {1, 0, 3};
    // The coverage origin is (0, 1): the span's row reads the first row of
    // the mask.
    anImage.FillSpansWithCoverage(&aSpan, 1, Color(200, 100, 50), DRAW_MODE_ADDITIVE, aCoverage,
                                  0, 1, 4, 0);
    std::vector<uint32_t> aPixels = Pixels(anImage);
    EXPECT_EQ(aPixels[4], 0xFF000000u); // coverage 0: weight 255 < 256, skipped
    EXPECT_EQ(aPixels[5], 0xFF633118u); // coverage 127: a = 127
    EXPECT_EQ(aPixels[6], 0xFFC76331u); // coverage 255: a = 255, composited
    EXPECT_EQ(aPixels[7], 0xFF000000u);
    EXPECT_EQ(aPixels[0], 0xFF000000u);
}

} // namespace

namespace
{

// Long blended runs go through the vector code: every pixel must match the
// run-copy formula (red and green truncated once, blue once per term).
TEST(MemoryImageDrawTest, LongBlendedRunsMatchThePerPixelFormula)
{
    const int aWidth = 301;
    std::vector<uint32_t> aSource(aWidth), aDest(aWidth);
    for (int i = 0; i < aWidth; i++)
    {
        uint32_t anAlpha = 1 + (i * 37) % 254;
        aSource[i] = anAlpha << 24 | static_cast<uint32_t>(i * 0x9E3779B1u) >> 8;
        aDest[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x85EBCA77u) >> 8;
    }
    MemoryImage aSourceImage, aDestImage;
    TestPictures::Fill(aSourceImage, aWidth, 1, aSource);
    TestPictures::Fill(aDestImage, aWidth, 1, aDest);
    aDestImage.DrawImageAt(&aSourceImage, 0, 0, Rect(0, 0, aWidth, 1), gWhiteColor,
                           DRAW_MODE_NORMAL);
    std::vector<uint32_t> aResult = TestPictures::Pixels(aDestImage);
    for (int i = 0; i < aWidth; i++)
    {
        uint32_t s = aSource[i], d = aDest[i], a = s >> 24;
        uint32_t aRed = (((d >> 16) & 0xFF) * (256 - a) + ((s >> 16) & 0xFF) * a) >> 8;
        uint32_t aGreen = (((d >> 8) & 0xFF) * (256 - a) + ((s >> 8) & 0xFF) * a) >> 8;
        uint32_t aBlue = (((d & 0xFF) * (256 - a)) >> 8) + (((s & 0xFF) * a) >> 8);
        ASSERT_EQ(aResult[i], 0xFF000000u | aRed << 16 | aGreen << 8 | aBlue) << i;
    }
}

} // namespace
