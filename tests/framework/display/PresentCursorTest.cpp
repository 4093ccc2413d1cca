#include "DisplayFixture.h"

#include <cstdlib>
#include <cstring>

#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"

using namespace Vesk;

namespace
{
const uint32_t kCursorColour = 0x00FF00FF;

// A background that differs at every place, so a misplaced restore shows.
uint32_t Background(int theX, int theY)
{
    return static_cast<uint32_t>((theX * 7 + theY * 131) & 0xFFFF) | 0x100000;
}

class Presenting : public DisplayTest::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        DDInterface& aDisplay = MakeDisplay();
        ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
        std::vector<uint32_t> aPixels(8 * 8, 0xFF000000u | kCursorColour);
        mCursor.SetPixels(aPixels.data(), 8, 8, true);
        PaintDrawSurface();
    }

    void PaintDrawSurface()
    {
        DDSURFACEDESC aDesc = {};
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        ASSERT_EQ(mDisplay->mDrawSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                Pixel(aDesc, x, y) = Background(x, y);
        mDisplay->mDrawSurface->Unlock(nullptr);
    }

    static uint32_t& Pixel(DDSURFACEDESC& theDesc, int theX, int theY)
    {
        return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(theDesc.lpSurface) + theY * theDesc.lPitch)[theX];
    }

    // Every pixel of the window's part of theSurface (at theLeft, theTop)
    // is the background, except the cursor picture centred on theCursor.
    int CountWrongPixels(IDirectDrawSurface* theSurface, int theLeft, int theTop, bool withCursor, int theCursorX,
                         int theCursorY)
    {
        DDSURFACEDESC aDesc = {};
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        EXPECT_EQ(theSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
        int aWrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
            {
                bool aInCursor = withCursor && x >= theCursorX - 4 && x < theCursorX + 4 && y >= theCursorY - 4 &&
                                 y < theCursorY + 4;
                uint32_t aWanted = aInCursor ? kCursorColour : Background(x, y);
                if ((Pixel(aDesc, theLeft + x, theTop + y) & 0xFFFFFF) != aWanted)
                    ++aWrong;
            }
        theSurface->Unlock(nullptr);
        return aWrong;
    }

    int ScreenWrong(bool withCursor, int theX, int theY)
    {
        return CountWrongPixels(mDisplay->mPrimarySurface, 100, 50, withCursor, theX, theY);
    }

    MemoryImage mCursor{nullptr};
};
}

TEST_F(Presenting, FrameReachesTheWindowAndTheDrawSurfaceKeepsNoCursor)
{
    mDisplay->ChangeCursorImage(&mCursor);
    mDisplay->SetCursorPosition(200, 100);
    ASSERT_TRUE(mDisplay->Present(nullptr)) << mDisplay->mErrorText;
    EXPECT_EQ(ScreenWrong(true, 200, 100), 0);
    EXPECT_EQ(CountWrongPixels(mDisplay->mDrawSurface, 0, 0, false, 0, 0), 0);
    EXPECT_TRUE(mDisplay->mCursorDrawn);
    int aX = 0, aY = 0;
    mDisplay->GetCursorDrawnPosition(aX, aY);
    EXPECT_EQ(aX, 200);
    EXPECT_EQ(aY, 100);
}

TEST_F(Presenting, CursorMovesOnScreenWithoutTraces)
{
    mDisplay->ChangeCursorImage(&mCursor);
    mDisplay->SetCursorPosition(300, 200);
    ASSERT_TRUE(mDisplay->Present(nullptr));
    struct Move
    {
        int mX, mY;
        const char* mWhat;
    };
    const Move kMoves[] = {
        {303, 202, "a few pixels: the squares overlap"}, {299, 190, "back and up"},  {500, 400, "far: no overlap"},
        {2, 3, "at the top left edge, clipped"},        {637, 478, "at the bottom right edge"},
        {-20, -20, "off the output"},                   {320, 240, "back inside"},
    };
    for (const Move& aMove : kMoves)
    {
        mDisplay->MoveCursor(aMove.mX, aMove.mY);
        bool aVisible = aMove.mX > -4 && aMove.mY > -4;
        EXPECT_EQ(ScreenWrong(aVisible, aMove.mX, aMove.mY), 0) << aMove.mWhat;
        EXPECT_EQ(CountWrongPixels(mDisplay->mDrawSurface, 0, 0, false, 0, 0), 0) << aMove.mWhat;
    }
    // the next frame takes over from where the cursor was moved to
    ASSERT_TRUE(mDisplay->Present(nullptr));
    EXPECT_EQ(ScreenWrong(true, 320, 240), 0);
}

TEST_F(Presenting, MoveDuringAPresentOnlyRecordsThePosition)
{
    mDisplay->ChangeCursorImage(&mCursor);
    mDisplay->SetCursorPosition(100, 100);
    ASSERT_TRUE(mDisplay->Present(nullptr));
    mDisplay->mPresenting = true;
    mDisplay->MoveCursor(400, 300);
    mDisplay->mPresenting = false;
    EXPECT_EQ(ScreenWrong(true, 100, 100), 0);
    int aX = 0, aY = 0;
    mDisplay->GetCursorPosition(aX, aY);
    EXPECT_EQ(aX, 400);
    ASSERT_TRUE(mDisplay->Present(nullptr));
    EXPECT_EQ(ScreenWrong(true, 400, 300), 0);
}

TEST_F(Presenting, WithoutACursorPictureNothingIsSavedOrDrawn)
{
    EXPECT_FALSE(mDisplay->ChangeCursorImage(nullptr));
    ASSERT_TRUE(mDisplay->Present(nullptr));
    EXPECT_FALSE(mDisplay->mCursorDrawn);
    EXPECT_EQ(ScreenWrong(false, 0, 0), 0);
    mDisplay->MoveCursor(50, 50);
    EXPECT_EQ(ScreenWrong(false, 0, 0), 0);
    EXPECT_TRUE(mDisplay->ChangeCursorImage(&mCursor));
    EXPECT_FALSE(mDisplay->ChangeCursorImage(&mCursor));
}

TEST_F(Presenting, SoftwareDrawingIntoTheFrameImageIsShown)
{
    Graphics aGraphics(mDisplay->GetFrameImage());
    aGraphics.SetColor(Color(0x12, 0x34, 0x56));
    aGraphics.FillRectangle(10, 20, 30, 40);
    ASSERT_TRUE(mDisplay->Present(nullptr));
    DDSURFACEDESC aDesc = {};
    aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    ASSERT_EQ(mDisplay->mPrimarySurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    // an opaque surface fill stores each channel c as c x 255 / 256
    EXPECT_EQ(Pixel(aDesc, 100 + 10, 50 + 20) & 0xFFFFFF, 0x113355u);
    EXPECT_EQ(Pixel(aDesc, 100 + 39, 50 + 59) & 0xFFFFFF, 0x113355u);
    EXPECT_EQ(Pixel(aDesc, 100 + 40, 50 + 20) & 0xFFFFFF, Background(40, 20));
    mDisplay->mPrimarySurface->Unlock(nullptr);
}

TEST_F(Presenting, LetterboxedIgnoresTheRectangleAndPartialPresentsCopyIt)
{
    Rect aCorner(0, 0, 10, 10);
    mDisplay->mLetterboxed = true;
    ASSERT_TRUE(mDisplay->Present(&aCorner));
    EXPECT_EQ(ScreenWrong(false, 0, 0), 0); // the whole frame went out

    PaintDrawSurface();
    mDisplay->mLetterboxed = false;
    DDBLTFX aFill = {};
    aFill.dwSize = sizeof aFill;
    mDisplay->mPrimarySurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &aFill);
    ASSERT_TRUE(mDisplay->Present(&aCorner));
    DDSURFACEDESC aDesc = {};
    aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    ASSERT_EQ(mDisplay->mPrimarySurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Pixel(aDesc, 100 + 9, 50 + 9) & 0xFFFFFF, Background(9, 9));
    EXPECT_EQ(Pixel(aDesc, 100 + 10, 50 + 9) & 0xFFFFFF, 0u);
    mDisplay->mPrimarySurface->Unlock(nullptr);
}

TEST_F(Presenting, LostSurfacesAndUninitialisedDisplaysFailThePresent)
{
    DDrawHost::SetSurfacesLost(true);
    EXPECT_FALSE(mDisplay->Present(nullptr));
    EXPECT_EQ(mDisplay->mErrorText, "Redraw Windowed: DDERR_SURFACELOST");
    DDrawHost::SetSurfacesLost(false);
    EXPECT_TRUE(mDisplay->Present(nullptr));
    mDisplay->Cleanup();
    EXPECT_FALSE(mDisplay->Present(nullptr));
}

TEST_F(Presenting, ScanLineSplitPresentsTheWholeFrameAndGivesUpAfterThreeFailures)
{
    mDisplay->mOptions.mWaitForVSync = true;
    mDisplay->mOptions.mSoftVSync = false;
    ASSERT_TRUE(mDisplay->Present(nullptr));
    EXPECT_EQ(mDisplay->mScanLineFailures, 0);
    EXPECT_EQ(ScreenWrong(false, 0, 0), 0);
    for (int i = 0; i < 4; ++i)
    {
        DDrawHost::FailCall("GetScanLine", DDERR_UNSUPPORTED);
        PaintDrawSurface();
        ASSERT_TRUE(mDisplay->Present(nullptr));
        EXPECT_EQ(ScreenWrong(false, 0, 0), 0);
    }
    EXPECT_EQ(mDisplay->mScanLineFailures, 3);
}

using FullScreenPresent = DisplayTest::DisplayFixture;

TEST_F(FullScreenPresent, FlipsWithTheCursorAndBlitsBehindASystemBox)
{
    // a full-screen window covers the screen from its corner
    DestroyWindow(mWindow);
    mWindow = DisplayTest::MakeWindow(0, 0, 640, 480);
    DDInterface& aDisplay = MakeDisplay();
    ASSERT_EQ(aDisplay.Initialise(mWindow, false), RESULT_OK) << aDisplay.mErrorText;
    MemoryImage aCursor(nullptr);
    std::vector<uint32_t> aPixels(8 * 8, 0xFF000000u | kCursorColour);
    aCursor.SetPixels(aPixels.data(), 8, 8, true);
    aDisplay.ChangeCursorImage(&aCursor);
    aDisplay.SetCursorPosition(50, 60);
    struct Case
    {
        bool mSystemBox;
        bool mCursorShown;
    };
    for (const Case aCase : {Case{false, true}, Case{true, false}})
    {
        aDisplay.mOptions.mSystemBoxShown = aCase.mSystemBox;
        ASSERT_TRUE(aDisplay.Present(nullptr)) << aDisplay.mErrorText;
        DDSURFACEDESC aDesc = {};
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        ASSERT_EQ(aDisplay.mPrimarySurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
        uint32_t aCentre =
            reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(aDesc.lpSurface) + 60 * aDesc.lPitch)[50];
        aDisplay.mPrimarySurface->Unlock(nullptr);
        EXPECT_EQ((aCentre & 0xFFFFFF) == kCursorColour, aCase.mCursorShown);
    }
}
