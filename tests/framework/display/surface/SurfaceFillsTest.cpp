// Golden surface values of the fill and copy routines on 565, 555 and
// 32-bit surfaces: blended and opaque fills, additive saturation, the packed
// and per-channel blends, tints, run walks cut at the rectangle, copies and
// keyed blits of transparent sources, mirrored copies.
#include "SurfaceFixture.h"

#include <functional>
#include <string>

using namespace Vesk;

namespace
{
using DrawFn = std::function<void(DDImage& theDest, DDImage& theSource)>;

struct Case
{
    const char* mName;
    DDrawHost::DesktopFormat mFormat;
    uint32_t mDestValue; // every destination pixel before the draw
    std::vector<uint32_t> mSource;
    bool mSourceSurface; // the source gets a surface of its own
    bool mVolatile;
    DrawFn mDraw;
    std::vector<uint32_t> mExpected;
};

const Color kHalfRed(255, 0, 0, 128);

DrawFn Fill(Rect theRect, Color theColor)
{
    return [=](DDImage& d, DDImage&) { d.SurfaceFillRectangle(theRect, theColor); };
}

DrawFn FillAdditive(Rect theRect, Color theColor)
{
    return [=](DDImage& d, DDImage&) { d.SurfaceFillRectangleAdditive(theRect, theColor); };
}

DrawFn Draw(int theX, Rect theSrc, Color theColor = gWhiteColor)
{
    return [=](DDImage& d, DDImage& s) { d.SurfaceDrawImage(&s, theX, 0, theSrc, theColor); };
}

DrawFn DrawAdditive(int theX, Rect theSrc, Color theColor = gWhiteColor)
{
    return [=](DDImage& d, DDImage& s) { d.SurfaceDrawImageAdditive(&s, theX, 0, theSrc, theColor); };
}

DrawFn DrawMirrored(int theX, Rect theSrc, Color theColor = gWhiteColor)
{
    return [=](DDImage& d, DDImage& s) { d.SurfaceDrawImageMirrored(&s, theX, 0, theSrc, theColor); };
}

const auto F565 = DDrawHost::DESKTOP_16_565;
const auto F555 = DDrawHost::DESKTOP_16_555;
const auto F32 = DDrawHost::DESKTOP_32;

class SurfaceFills : public SurfaceTest::SurfaceFixture, public ::testing::WithParamInterface<Case>
{
};

class SurfaceRoutines : public SurfaceTest::SurfaceFixture
{
};
}

TEST_P(SurfaceFills, GoldenValues)
{
    const Case& c = GetParam();
    Ready(c.mFormat);
    int aWidth = static_cast<int>(c.mExpected.size());
    auto aDest = SurfacePicture(aWidth, 1, c.mDestValue);
    std::vector<uint32_t> aPixels = c.mSource.empty() ? std::vector<uint32_t>{0xFF000000u} : c.mSource;
    auto aSource = Picture(aPixels, static_cast<int>(aPixels.size()));
    aSource->SetVolatile(c.mVolatile);
    if (c.mSourceSurface)
    {
        ASSERT_TRUE(aSource->BuildSurface());
    }
    c.mDraw(*aDest, *aSource);
    std::vector<unsigned char> aPadding;
    std::vector<uint32_t> aValues = SurfaceValues(*aDest, &aPadding);
    EXPECT_EQ(aValues, c.mExpected);
    EXPECT_EQ(aPadding, std::vector<unsigned char>(aPadding.size(), 0)) << "a write went past the row";
}

INSTANTIATE_TEST_SUITE_P(
    Table, SurfaceFills,
    ::testing::Values(
        // fills
        Case{"OpaqueWhite565", F565, 0, {}, false, false, Fill(Rect(0, 0, 2, 1), gWhiteColor), {0xFFFF, 0xFFFF}},
        Case{"OpaqueWhite555", F555, 0, {}, false, false, Fill(Rect(0, 0, 1, 1), gWhiteColor), {0x7FFF}},
        // 32 bits store a channel of 255 as 254
        Case{"OpaqueWhite32", F32, 0, {}, false, false, Fill(Rect(0, 0, 1, 1), gWhiteColor), {0x00FEFEFE}},
        Case{"HalfRedOverWhite565", F565, 0xFFFF, {}, false, false, Fill(Rect(1, 0, 1, 1), kHalfRed),
             {0xFFFF, 0xF3EF, 0xFFFF}},
        Case{"HalfRedOverWhite32", F32, 0x00FFFFFF, {}, false, false, Fill(Rect(0, 0, 1, 1), kHalfRed),
             {0x00FE7F7F}},
        Case{"AdditiveWhiteSaturates565", F565, 0x8410, {}, false, false,
             FillAdditive(Rect(0, 0, 1, 1), gWhiteColor), {0xFFFF}},
        Case{"AdditiveHalfGrey32", F32, 0x00F01020, {}, false, false,
             FillAdditive(Rect(0, 0, 1, 1), Color(128, 128, 128, 255)), {0x00FF90A0}},
        Case{"ZeroWidthFillDrawsNothing", F565, 0x1234, {}, false, false, Fill(Rect(0, 0, 0, 1), gWhiteColor),
             {0x1234}},

        // image draws
        Case{"HalfRedPixelOverWhite565", F565, 0xFFFF, {0x80FF0000}, false, false, Draw(0, Rect(0, 0, 1, 1)),
             {0xFBEF}},
        // the 5-bit weight tops out at 31/32
        Case{"VolatileWhiteOverBlack565", F565, 0, {0xFFFFFFFF}, false, true, Draw(0, Rect(0, 0, 1, 1)), {0xF7BE}},
        Case{"VolatileWhiteOverBlack555", F555, 0, {0xFFFFFFFF}, false, true, Draw(0, Rect(0, 0, 1, 1)), {0x7BDE}},
        Case{"VolatileHalfBlue32", F32, 0x00FFFFFF, {0x800000FF}, false, true, Draw(0, Rect(0, 0, 1, 1)),
             {0x007F7FFF}},
        // the run of opaque red is entered in its middle; the partial run
        // after it is cut at the rectangle's right edge
        Case{"RunEnteredMidwayAndCut32",
             F32,
             0x00FFFFFF,
             {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0x800000FF, 0x800000FF},
             false,
             false,
             Draw(0, Rect(1, 0, 3, 1)),
             {0xFFFF0000, 0xFFFF0000, 0x807F7FFF, 0x00FFFFFF}},
        Case{"CopySkipsTransparent32", F32, 0x00123456, {0x00FF0000, 0xFF00FF00}, false, false,
             Draw(0, Rect(0, 0, 2, 1)), {0x00123456, 0xFF00FF00}},
        // the surface copy carries no alpha byte, unlike the copy path
        Case{"KeyedBlitSkipsTransparent32", F32, 0x00123456, {0x00FF0000, 0xFF00FF00}, true, false,
             Draw(0, Rect(0, 0, 2, 1)), {0x00123456, 0x0000FF00}},
        Case{"KeyedBlitSkipsTransparent565", F565, 0x1234, {0x00FF0000, 0xFF00FF00}, true, false,
             Draw(0, Rect(0, 0, 2, 1)), {0x1234, 0x07E0}},
        Case{"TintWithAlphaZeroChangesNothing565", F565, 0x1234, {0xFFFFFFFF, 0x80FFFFFF}, false, false,
             Draw(0, Rect(0, 0, 2, 1), Color(255, 255, 255, 0)), {0x1234, 0x1234}},
        Case{"TintWithAlphaZeroChangesNothing32", F32, 0x00123456, {0xFFFFFFFF, 0x80FFFFFF}, false, false,
             Draw(0, Rect(0, 0, 2, 1), Color(10, 20, 30, 0)), {0x00123456, 0x00123456}},
        Case{"GreyTint32", F32, 0, {0xFFC86432}, false, false, Draw(0, Rect(0, 0, 1, 1), Color(128, 128, 128)),
             {0x00643219}},
        Case{"GreyTint565", F565, 0, {0xFFFFFFFF}, false, false, Draw(0, Rect(0, 0, 1, 1), Color(128, 128, 128)),
             {0x7BEF}},
        Case{"RedTintPerChannel565", F565, 0, {0xFFFFFFFF}, false, false,
             Draw(0, Rect(0, 0, 1, 1), Color(255, 0, 0)), {0xF000}},
        Case{"ZeroWidthDrawDrawsNothing", F32, 0x00123456, {0xFFFFFFFF}, false, false, Draw(0, Rect(0, 0, 0, 1)),
             {0x00123456}},

        // additive: transparent and black pixels leave the destination
        Case{"AdditiveSkipsTransparentAndBlack32",
             F32,
             0x00F02030,
             {0x00FFFFFF, 0xFF000000, 0xFF202030},
             false,
             false,
             DrawAdditive(0, Rect(0, 0, 3, 1)),
             {0x00F02030, 0x00F02030, 0x00FF4060}},
        Case{"AdditiveTintedHalf565", F565, 0, {0xFFFFFFFF}, false, false,
             DrawAdditive(0, Rect(0, 0, 1, 1), Color(255, 255, 255, 128)), {0x7BEF}},

        // mirrored
        Case{"MirroredRow32",
             F32,
             0,
             {0xFF0000FF, 0xFF00FF00, 0xFFFF0000},
             false,
             false,
             DrawMirrored(0, Rect(0, 0, 3, 1)),
             {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}},
        Case{"MirroredSkipsTransparent565", F565, 0x1234, {0x00FFFFFF, 0xFFFFFFFF}, false, false,
             DrawMirrored(0, Rect(0, 0, 2, 1)), {0xFFFF, 0x1234}},
        Case{"MirroredOneColumnEqualsPlain565", F565, 0xFFFF, {0xFF000000, 0x80FF0000}, false, false,
             DrawMirrored(0, Rect(1, 0, 1, 1)), {0xFBEF}}),
    [](const ::testing::TestParamInfo<Case>& theInfo) { return std::string(theInfo.param.mName); });

TEST_F(SurfaceRoutines, RoutinesLeaveAnUnlockableSurfaceAlone)
{
    Ready(DDrawHost::DESKTOP_16_565);
    auto aDest = SurfacePicture(2, 1, 0x1234);
    auto aSource = Picture({0xFFFFFFFF, 0xFFFFFFFF}, 2);
    aDest->mNoLock = true;
    aDest->SurfaceFillRectangle(Rect(0, 0, 2, 1), gWhiteColor);
    aDest->SurfaceDrawImage(aSource.get(), 0, 0, Rect(0, 0, 2, 1), Color(1, 2, 3));
    aDest->SurfaceDrawImageAdditive(aSource.get(), 0, 0, Rect(0, 0, 2, 1), gWhiteColor);
    aDest->SurfaceDrawImageMirrored(aSource.get(), 0, 0, Rect(0, 0, 2, 1), gWhiteColor);
    aDest->mNoLock = false;
    DDrawHost::FailCall("Lock", DDERR_SURFACEBUSY);
    aDest->SurfaceFillRectangle(Rect(0, 0, 2, 1), gWhiteColor);
    EXPECT_EQ(SurfaceValues(*aDest), (std::vector<uint32_t>{0x1234, 0x1234}));
    EXPECT_EQ(aDest->mLockCount, 0);
}

TEST_F(SurfaceRoutines, NestedLockIsKeptAcrossABlit)
{
    Ready(DDrawHost::DESKTOP_32);
    auto aDest = SurfacePicture(2, 1, 0x00123456);
    auto aSource = Picture({0xFF00FF00, 0xFF0000FF}, 2);
    ASSERT_TRUE(aSource->BuildSurface());
    ASSERT_TRUE(aDest->AcquireSurfaceLock());
    aDest->SurfaceDrawImage(aSource.get(), 0, 0, Rect(0, 0, 2, 1), gWhiteColor);
    // the caller's lock is still valid: its pixel pointer reads the copy
    ASSERT_EQ(aDest->mLockCount, 1);
    const uint32_t* aRow = static_cast<const uint32_t*>(aDest->mSurfaceDesc.lpSurface);
    EXPECT_EQ(aRow[0], 0x0000FF00u);
    EXPECT_EQ(aRow[1], 0x000000FFu);
    aDest->ReleaseSurfaceLock();
}

TEST_F(SurfaceRoutines, OpaqueCopyOfAWideRowKeepsEveryPixel)
{
    // wide enough for the eight-at-a-time copy and its tail
    for (auto aFormat : {DDrawHost::DESKTOP_16_565, DDrawHost::DESKTOP_32})
    {
        SCOPED_TRACE(aFormat);
        Ready(aFormat);
        std::vector<uint32_t> aPixels, aWanted;
        for (uint32_t i = 0; i < 19; ++i)
        {
            uint32_t r = (i * 13) & 0xFF, g = (i * 29) & 0xFF, b = 255 - i;
            aPixels.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
            aWanted.push_back(aFormat == DDrawHost::DESKTOP_32 ? aPixels.back()
                                                                : ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        }
        auto aDest = SurfacePicture(21, 1, 0x5555);
        auto aSource = Picture(aPixels, 19);
        aDest->SurfaceDrawImage(aSource.get(), 1, 0, Rect(0, 0, 19, 1), gWhiteColor);
        aWanted.insert(aWanted.begin(), 0x5555);
        aWanted.push_back(0x5555);
        EXPECT_EQ(SurfaceValues(*aDest), aWanted);
    }
}

TEST_F(SurfaceRoutines, RowsAreAddressedThroughThePitch)
{
    // the stand-in pads every row: a routine stepping rows by the width
    // would put rows 1 and 2 in the wrong place and into the padding
    for (auto aFormat : {DDrawHost::DESKTOP_16_565, DDrawHost::DESKTOP_32})
    {
        SCOPED_TRACE(aFormat);
        Ready(aFormat);
        uint32_t aWhite = aFormat == DDrawHost::DESKTOP_32 ? 0x00FEFEFE : 0xFFFF;
        uint32_t aBlue = aFormat == DDrawHost::DESKTOP_32 ? 0xFF0000FF : 0x001F;
        auto aDest = SurfacePicture(5, 4, 0);
        auto aSource = Picture(std::vector<uint32_t>(9, 0xFF0000FF), 3);
        aDest->SurfaceFillRectangle(Rect(0, 0, 2, 3), gWhiteColor);
        aDest->SurfaceDrawImage(aSource.get(), 2, 1, Rect(0, 0, 3, 3), gWhiteColor);
        std::vector<unsigned char> aPadding;
        std::vector<uint32_t> aValues = SurfaceValues(*aDest, &aPadding);
        std::vector<uint32_t> aWanted = {aWhite, aWhite, 0,     0,     0,     //
                                         aWhite, aWhite, aBlue, aBlue, aBlue, //
                                         aWhite, aWhite, aBlue, aBlue, aBlue, //
                                         0,      0,      aBlue, aBlue, aBlue};
        EXPECT_EQ(aValues, aWanted);
        EXPECT_EQ(aPadding, std::vector<unsigned char>(aPadding.size(), 0));
    }
}
