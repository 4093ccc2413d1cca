#include "DisplayFixture.h"
#include "d3d/D3DHost.h"

#include "framework/display/DDImage.h"

using namespace Vesk;
using DisplayTest::DisplayFixture;

TEST_F(DisplayFixture, WindowedSetUpGivesA32BitLayoutAndTheFrameImage)
{
    DDInterface& aDisplay = MakeDisplay();
    ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
    EXPECT_TRUE(aDisplay.mInitialized);
    EXPECT_EQ(aDisplay.mBitsPerPixel, 32);
    EXPECT_EQ(aDisplay.mRedShift, 16);
    EXPECT_EQ(aDisplay.mRedWidth, 8);
    ASSERT_NE(aDisplay.GetFrameImage(), nullptr);
    EXPECT_EQ(aDisplay.GetFrameImage()->mWidth, 640);
    EXPECT_EQ(aDisplay.GetFrameImage()->mHeight, 480);
    EXPECT_EQ(aDisplay.mPresentationRect, Rect(0, 0, 640, 480));
    EXPECT_EQ(aDisplay.mInitCount, 1);
    EXPECT_TRUE(gDisplayRGBOrder);
}

TEST_F(DisplayFixture, FullScreenLetterboxesOnlyWith3DAndANarrowerPicture)
{
    struct Case
    {
        int mDesktopWidth, mDesktopHeight;
        bool mIs3D;
        int mModeWidth, mModeHeight;
        Rect mPresentation;
        bool mLetterboxed;
    };
    const Case kCases[] = {
        {1280, 1024, true, 640, 480, Rect(0, 0, 640, 480), false},    // 4:3 is not narrower than 5:4
        {1680, 1050, true, 1680, 1050, Rect(140, 0, 1400, 1050), true},
        {1680, 1050, false, 640, 480, Rect(0, 0, 640, 480), false},  // without 3D the game's own mode
    };
    for (const Case& aCase : kCases)
    {
        DDInterface& aDisplay = MakeDisplay(640, 480, aCase.mDesktopWidth, aCase.mDesktopHeight);
        aDisplay.mIs3D = aCase.mIs3D;
        DisplayResult aResult = aDisplay.Initialise(mWindow, false);
        EXPECT_EQ(aResult, RESULT_OK) << aDisplay.mErrorText;
        EXPECT_EQ(aDisplay.mDisplayWidth, aCase.mModeWidth);
        EXPECT_EQ(aDisplay.mDisplayHeight, aCase.mModeHeight);
        EXPECT_EQ(aDisplay.mPresentationRect, aCase.mPresentation);
        EXPECT_EQ(aDisplay.mLetterboxed, aCase.mLetterboxed);
        DDSURFACEDESC aDesc = {};
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        ASSERT_EQ(aDisplay.mPrimarySurface->GetSurfaceDesc(&aDesc), DD_OK);
        EXPECT_EQ(static_cast<int>(aDesc.dwWidth), aCase.mModeWidth);
        if (aCase.mLetterboxed)
        {
            // the bars are black
            ASSERT_EQ(aDisplay.mPrimarySurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
            EXPECT_EQ(static_cast<uint32_t*>(aDesc.lpSurface)[10], 0u);
            aDisplay.mPrimarySurface->Unlock(nullptr);
        }
    }
}

TEST_F(DisplayFixture, RefreshRateIsClamped)
{
    struct Case
    {
        int mReported, mRate, mMilliseconds;
    };
    const Case kCases[] = {{59, 60, 16}, {0, 60, 16}, {120, 100, 10}, {75, 75, 13}, {60, 60, 16}};
    for (const Case& aCase : kCases)
    {
        Configure(DDrawHost::DESKTOP_32, aCase.mReported);
        DDInterface& aDisplay = MakeDisplay();
        ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
        EXPECT_EQ(aDisplay.mRefreshRate, aCase.mRate) << aCase.mReported;
        EXPECT_EQ(aDisplay.mMillisecondsPerFrame, aCase.mMilliseconds) << aCase.mReported;
    }
}

TEST_F(DisplayFixture, SixteenBitLayoutsGiveShiftsWidthsAndSaturatingTables)
{
    struct Case
    {
        DDrawHost::DesktopFormat mFormat;
        bool mBlueHigh;
        int mShifts[3];
        int mWidths[3];
        bool mRGBOrder;
    };
    const Case kCases[] = {
        {DDrawHost::DESKTOP_16_565, false, {11, 5, 0}, {5, 6, 5}, true},
        {DDrawHost::DESKTOP_16_555, false, {10, 5, 0}, {5, 5, 5}, true},
        {DDrawHost::DESKTOP_16_565, true, {0, 5, 11}, {5, 6, 5}, false},
        {DDrawHost::DESKTOP_32, true, {0, 8, 16}, {8, 8, 8}, false},
    };
    for (const Case& aCase : kCases)
    {
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = aCase.mFormat;
        aSettings.mBlueHigh = aCase.mBlueHigh;
        DDrawHost::Configure(aSettings);
        DDInterface& aDisplay = MakeDisplay();
        ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
        EXPECT_EQ(aDisplay.mRedShift, aCase.mShifts[0]);
        EXPECT_EQ(aDisplay.mGreenShift, aCase.mShifts[1]);
        EXPECT_EQ(aDisplay.mBlueShift, aCase.mShifts[2]);
        EXPECT_EQ(aDisplay.mRedWidth, aCase.mWidths[0]);
        EXPECT_EQ(aDisplay.mGreenWidth, aCase.mWidths[1]);
        EXPECT_EQ(aDisplay.mBlueWidth, aCase.mWidths[2]);
        EXPECT_EQ(gDisplayRGBOrder, aCase.mRGBOrder);
        // 2 x max + 1 entries, each min(i, max)
        int aRedMax = (1 << aCase.mWidths[0]) - 1;
        EXPECT_EQ(aDisplay.mRedAddTable[aRedMax - 1], aRedMax - 1);
        EXPECT_EQ(aDisplay.mRedAddTable[2 * aRedMax], aRedMax);
        int aGreenMax = (1 << aCase.mWidths[1]) - 1;
        EXPECT_EQ(aDisplay.mGreenAddTable[2 * aGreenMax], aGreenMax);
    }
}

TEST_F(DisplayFixture, WindowedOnA24Or8BitDesktopIsRefusedAndKeepsTheErrorText)
{
    for (DDrawHost::DesktopFormat aFormat : {DDrawHost::DESKTOP_24, DDrawHost::DESKTOP_8})
    {
        Configure(aFormat);
        DDInterface& aDisplay = MakeDisplay();
        aDisplay.mErrorText = "earlier";
        EXPECT_EQ(aDisplay.Initialise(mWindow, true), RESULT_INVALID_COLORDEPTH);
        EXPECT_EQ(aDisplay.mErrorText, "earlier");
        EXPECT_FALSE(aDisplay.mInitialized);
    }
}

TEST_F(DisplayFixture, FullScreenAt24BitsFailsAtThePrimary)
{
    DDInterface& aDisplay = MakeDisplay();
    aDisplay.mOptions.mColorDepth = 24;
    EXPECT_EQ(aDisplay.Initialise(mWindow, false), RESULT_SURFACE_FAIL);
    EXPECT_EQ(aDisplay.mErrorText, "CreateSurface FullScreen Primary: DDERR_INVALIDPIXELFORMAT");
}

TEST_F(DisplayFixture, EachFailingStepGivesItsResultAndText)
{
    struct Case
    {
        const char* mMethod;
        int mSkip;
        bool mWindowed;
        DisplayResult mResult;
        const char* mText;
    };
    const HRESULT kFailure = DDERR_OUTOFVIDEOMEMORY;
    const Case kCases[] = {
        {"DirectDrawCreateEx", 0, true, RESULT_DD_CREATE_FAIL, "DirectDrawCreateEx: DDERR_OUTOFVIDEOMEMORY"},
        {"QueryInterface", 0, true, RESULT_DD_CREATE_FAIL, "QueryrInterface IID_IDirectDraw: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateSurface", 0, true, RESULT_SURFACE_FAIL, "CreateSurface Windowed Primary: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateSurface", 1, true, RESULT_SURFACE_FAIL, "CreateSurface Windowed DrawSurface: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateClipper", 0, true, RESULT_FAIL, "CreateClipper Windowed: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateSurface", 2, true, RESULT_SURFACE_FAIL, "CreateSurface OldCursorArea: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateSurface", 3, true, RESULT_SURFACE_FAIL, "CreateSurface NewCursorArea: DDERR_OUTOFVIDEOMEMORY"},
        {"SetCooperativeLevel", 0, false, RESULT_EXCLUSIVE_FAIL, "SetCooperativeLevel FullScreen: DDERR_OUTOFVIDEOMEMORY"},
        {"SetDisplayMode", 0, false, RESULT_DISPCHANGE_FAIL, "SetDisplayMode FullScreen: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateSurface", 0, false, RESULT_SURFACE_FAIL, "CreateSurface FullScreen Primary: DDERR_OUTOFVIDEOMEMORY"},
        {"GetAttachedSurface", 0, false, RESULT_SURFACE_FAIL, "GetAttachedSurface: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateSurface", 1, false, RESULT_SURFACE_FAIL, "CreateSurface FullScreen DrawSurface: DDERR_OUTOFVIDEOMEMORY"},
        {"CreateClipper", 0, false, RESULT_FAIL, "CreateClipper FullScreen: DDERR_OUTOFVIDEOMEMORY"},
    };
    for (const Case& aCase : kCases)
    {
        DDrawHost::Reset();
        DDInterface& aDisplay = MakeDisplay();
        DDrawHost::FailCall(aCase.mMethod, kFailure, aCase.mSkip);
        EXPECT_EQ(aDisplay.Initialise(mWindow, aCase.mWindowed), aCase.mResult) << aCase.mText;
        EXPECT_EQ(aDisplay.mErrorText, aCase.mText);
        EXPECT_FALSE(aDisplay.mInitialized);
        // the next set-up releases what the failed one made and succeeds
        EXPECT_EQ(aDisplay.Initialise(mWindow, aCase.mWindowed), RESULT_OK) << aCase.mText << aDisplay.mErrorText;
    }
}

TEST_F(DisplayFixture, MissingEntryPointsFallBackOrFailCleanly)
{
    FreeLibrary(mModule);
    struct Case
    {
        bool mCreate, mCreateEx;
        DisplayResult mResult;
        const char* mFailedText; // with DirectDrawCreate failing, when there is one
    };
    const Case kCases[] = {
        {true, false, RESULT_OK, "DirectDrawCreate: DSERR_GENERIC"},
        {false, false, RESULT_DD_CREATE_FAIL, nullptr},
    };
    for (const Case& aCase : kCases)
    {
        DDrawHost::Settings aSettings;
        aSettings.mHasCreate = aCase.mCreate;
        aSettings.mHasCreateEx = aCase.mCreateEx;
        DDrawHost::Configure(aSettings);
        mModule = LoadLibraryA("ddraw.dll");
        DDInterface& aDisplay = MakeDisplay();
        EXPECT_EQ(aDisplay.Initialise(mWindow, true), aCase.mResult) << aDisplay.mErrorText;
        if (aCase.mResult == RESULT_OK)
        {
            EXPECT_EQ(aDisplay.mDirectDraw7, nullptr);
            DDrawHost::FailCall("DirectDrawCreate", E_FAIL);
            EXPECT_EQ(aDisplay.Initialise(mWindow, true), RESULT_DD_CREATE_FAIL);
            EXPECT_EQ(aDisplay.mErrorText, aCase.mFailedText);
        }
        else
            EXPECT_EQ(aDisplay.mErrorText, "DirectDrawCreate: DDERR_NODIRECTDRAWSUPPORT");
        mDisplay.reset();
        FreeLibrary(mModule);
    }
    DDrawHost::Reset();
    mModule = LoadLibraryA("ddraw.dll");
}

TEST(DisplayResultText, NamesZeroToSixAndNothingElse)
{
    const char* kNames[] = {"RESULT_OK",           "RESULT_FAIL",           "RESULT_DD_CREATE_FAIL",
                            "RESULT_SURFACE_FAIL", "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL",
                            "RESULT_INVALID_COLORDEPTH"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DDInterface::DescribeResult(i), kNames[i]);
    for (int aValue : {7, 8, -1})
        EXPECT_EQ(DDInterface::DescribeResult(aValue), "RESULT_UNKNOWN");
}

TEST(DisplayAspect, NarrowerMeansSmallerWidthPerHeight)
{
    auto Make = [](int theNumerator, int theDenominator) {
        Fraction aFraction;
        aFraction.SetReduced(theNumerator, theDenominator);
        return aFraction;
    };
    EXPECT_TRUE(IsNarrowerAspect(Make(16, 10), Make(4, 3)));
    EXPECT_FALSE(IsNarrowerAspect(Make(5, 4), Make(4, 3)));
    EXPECT_FALSE(IsNarrowerAspect(Make(4, 3), Make(4, 3)));
}

TEST_F(DisplayFixture, ThreeDTestRunsOnceAndOnlyWhenAsked)
{
    DDInterface& aDisplay = MakeDisplay();
    EXPECT_FALSE(aDisplay.Run3DTest(mWindow));
    aDisplay.mOptions.mTest3D = true;
    aDisplay.mIs3D = true;
    D3DHost::Settings aNoFormats; // a device without texture formats fails the test
    aNoFormats.mFormats = 0;
    D3DHost::Configure(aNoFormats);
    EXPECT_TRUE(aDisplay.Run3DTest(mWindow));
    D3DHost::Reset();
    EXPECT_FALSE(aDisplay.mIs3D); // a failure reason switches 3D off
    aDisplay.mIs3D = true;
    EXPECT_FALSE(aDisplay.Run3DTest(mWindow));
    EXPECT_TRUE(aDisplay.mIs3D); // later runs leave the application's choice
}

TEST_F(DisplayFixture, ResizedOutputGetsHalvingStepDownSurfaces)
{
    struct Case
    {
        int mTargetHeight;
        std::vector<int> mHeights;
    };
    const Case kCases[] = {{600, {600}}, {500, {600, 500}}, {200, {600, 300, 200}}};
    for (const Case& aCase : kCases)
    {
        DDInterface& aDisplay = MakeDisplay(1600, 1200, 2000, 1400);
        ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
        aDisplay.ResizeWindowedOutput(aCase.mTargetHeight * 4 / 3, aCase.mTargetHeight);
        for (size_t i = 0; i < 4; ++i)
        {
            if (i >= aCase.mHeights.size())
            {
                EXPECT_EQ(aDisplay.mStepDownSurfaces[i], nullptr);
                continue;
            }
            ASSERT_NE(aDisplay.mStepDownSurfaces[i], nullptr);
            DDSURFACEDESC aDesc = {};
            aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
            aDisplay.mStepDownSurfaces[i]->GetSurfaceDesc(&aDesc);
            EXPECT_EQ(static_cast<int>(aDesc.dwHeight), aCase.mHeights[i]);
        }
        EXPECT_EQ(aDisplay.mPresentationRect, Rect(0, 0, aCase.mTargetHeight * 4 / 3, aCase.mTargetHeight));
    }
}
