// The surface lines: which pixels a plain line covers (truncated ends, one
// pixel per major step, the early end at the bounding box), their colours
// on 565 and 32-bit surfaces, the additive line's saturation, and the
// anti-aliased line's end pixels, bottom row and picture edges.
#include "SurfaceFixture.h"

#include <map>
#include <string>
#include <utility>

using namespace Vesk;

namespace
{
enum LineKind
{
    PLAIN,
    ADDITIVE,
    SMOOTH
};

struct Case
{
    const char* mName;
    DDrawHost::DesktopFormat mFormat;
    int mWidth, mHeight;
    uint32_t mBackground;
    double mX1, mY1, mX2, mY2;
    Color mColor;
    LineKind mKind;
    std::map<std::pair<int, int>, uint32_t> mPixels; // every pixel not listed keeps the background
};

class SurfaceLines : public SurfaceTest::SurfaceFixture, public ::testing::WithParamInterface<Case>
{
};

const auto F565 = DDrawHost::DESKTOP_16_565;
const auto F32 = DDrawHost::DESKTOP_32;
const Color kWhite(255, 255, 255);
const uint32_t W565 = 0xF7DE; // opaque white through the line's conversion
const uint32_t W32 = 0x00FEFEFE;
}

TEST_P(SurfaceLines, CoversAndColoursItsPixels)
{
    const Case& c = GetParam();
    Ready(c.mFormat);
    auto aDest = SurfacePicture(c.mWidth, c.mHeight, c.mBackground);
    if (c.mKind == PLAIN)
        aDest->SurfaceDrawLine(c.mX1, c.mY1, c.mX2, c.mY2, c.mColor);
    else if (c.mKind == ADDITIVE)
        aDest->SurfaceDrawLineAdditive(c.mX1, c.mY1, c.mX2, c.mY2, c.mColor);
    else
        aDest->SurfaceDrawSmoothLine(c.mX1, c.mY1, c.mX2, c.mY2, c.mColor);
    std::vector<unsigned char> aPadding;
    std::vector<uint32_t> aValues = SurfaceValues(*aDest, &aPadding);
    for (int y = 0; y < c.mHeight; ++y)
        for (int x = 0; x < c.mWidth; ++x)
        {
            auto aFound = c.mPixels.find({x, y});
            uint32_t aWanted = aFound != c.mPixels.end() ? aFound->second : c.mBackground;
            EXPECT_EQ(aValues[static_cast<size_t>(y) * c.mWidth + x], aWanted) << "pixel " << x << ", " << y;
        }
    EXPECT_EQ(aPadding, std::vector<unsigned char>(aPadding.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SurfaceLines,
    ::testing::Values(
        Case{"XMajorOnePixelPerColumn",
             F565,
             12,
             4,
             0,
             0,
             0,
             10,
             3,
             kWhite,
             PLAIN,
             {{{0, 0}, W565},
              {{1, 0}, W565},
              {{2, 1}, W565},
              {{3, 1}, W565},
              {{4, 1}, W565},
              {{5, 1}, W565},
              {{6, 2}, W565},
              {{7, 2}, W565},
              {{8, 2}, W565},
              {{9, 3}, W565},
              {{10, 3}, W565}}},
        // the same line drawn from its other end covers the same pixels
        Case{"XMajorReversed",
             F32,
             12,
             4,
             0,
             10,
             3,
             0,
             0,
             kWhite,
             PLAIN,
             {{{0, 0}, W32},
              {{1, 0}, W32},
              {{2, 1}, W32},
              {{3, 1}, W32},
              {{4, 1}, W32},
              {{5, 1}, W32},
              {{6, 2}, W32},
              {{7, 2}, W32},
              {{8, 2}, W32},
              {{9, 3}, W32},
              {{10, 3}, W32}}},
        Case{"TruncatedEndsOfAFlatLine",
             F565,
             11,
             7,
             0,
             9.2,
             5.5,
             2.7,
             5.5,
             kWhite,
             PLAIN,
             {{{2, 5}, W565},
              {{3, 5}, W565},
              {{4, 5}, W565},
              {{5, 5}, W565},
              {{6, 5}, W565},
              {{7, 5}, W565},
              {{8, 5}, W565},
              {{9, 5}, W565}}},
        Case{"SameEndsIsOnePixel", F32, 3, 3, 0, 1.5, 1.5, 1.5, 1.5, kWhite, PLAIN, {{{1, 1}, W32}}},
        // the step down to row 1 would leave the box of the end points
        Case{"DiagonalStepOutOfTheBoxEndsTheLine",
             F32,
             5,
             2,
             0,
             0,
             0,
             3,
             0.9,
             kWhite,
             PLAIN,
             {{{0, 0}, W32}, {{1, 0}, W32}, {{2, 0}, W32}}},
        Case{"TranslucentRedOverWhite32", F32, 2, 2, 0x00FFFFFF, 0, 0, 1, 1, Color(255, 0, 0, 128), PLAIN,
             {{{0, 0}, 0x00FE7F7F}, {{1, 1}, 0x00FE7F7F}}},
        Case{"AdditiveWhiteSaturates565", F565, 2, 2, 0x8410, 0, 0, 1, 1, kWhite, ADDITIVE,
             {{{0, 0}, 0xFFFF}, {{1, 1}, 0xFFFF}}},
        Case{"AdditiveHalfRed32", F32, 2, 2, 0x00F01020, 0, 0, 1, 1, Color(255, 0, 0, 128), ADDITIVE,
             {{{0, 0}, 0x00FF1020}, {{1, 1}, 0x00FF1020}}},
        // both ends in one pixel: it is blended twice with weight 240
        Case{"SmoothEndsInOnePixelDrawItTwice", F32, 3, 3, 0, 1.2, 1.3, 1.6, 1.7, kWhite, SMOOTH,
             {{{1, 1}, 0x00FDFDFD}}},
        // the weights come from the accumulator's upper byte: 255, 127 and 128
        Case{"SmoothStartPixelOpaque565", F565, 3, 3, 0, 0, 0, 2, 1, kWhite, SMOOTH,
             {{{0, 0}, 0xEF9D}, {{1, 0}, 0x73AE}, {{1, 1}, 0x7BEF}, {{2, 1}, 0x73AE}}},
        // on the bottom row the neighbours below are left out
        Case{"SmoothOnTheBottomRow", F32, 4, 2, 0, 0, 1, 3, 1.9, kWhite, SMOOTH,
             {{{0, 1}, 0x00FDFDFD}, {{1, 1}, 0x00B1B1B1}, {{2, 1}, 0x00656565}, {{3, 1}, 0x00656565}}}),
    [](const ::testing::TestParamInfo<Case>& theInfo) { return std::string(theInfo.param.mName); });

TEST_F(SurfaceLines, NoLockAndRefusedLockDrawNothing)
{
    Ready(F565);
    auto aDest = SurfacePicture(3, 3, 0x1234);
    aDest->mNoLock = true;
    aDest->SurfaceDrawLine(0, 0, 2, 2, kWhite);
    aDest->SurfaceDrawLineAdditive(0, 0, 2, 2, kWhite);
    aDest->mNoLock = false;
    DDrawHost::FailCall("Lock", DDERR_SURFACEBUSY);
    aDest->SurfaceDrawSmoothLine(0, 0, 2, 2, kWhite);
    aDest->SurfaceDrawSmoothLineAdditive(0, 0, 2, 2, kWhite);
    EXPECT_EQ(SurfaceValues(*aDest), std::vector<uint32_t>(9, 0x1234));
}
