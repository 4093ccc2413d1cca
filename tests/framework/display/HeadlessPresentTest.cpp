// A real SDL window under SDL's dummy video driver: the display opens on
// it, a test pattern is drawn in software and presented into the window's
// surface, then kept as the presenter's frame and written as PNG.
#include "DisplayFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"

using namespace Vesk;

namespace
{
// A 320 x 240 popup window with its SDL window under the dummy driver.
class HeadlessPresent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        DDrawHost::Reset();
        mModule = LoadLibraryA("ddraw.dll");
        ASSERT_NE(mModule, nullptr);
        WNDCLASSA aClass = {};
        aClass.lpfnWndProc = DefWindowProcA;
        aClass.lpszClassName = "HeadlessPresentWindow";
        RegisterClassA(&aClass);
        mWindow = CreateWindowExA(0, "HeadlessPresentWindow", "display", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        if (Win32Host::SdlWindowOf(mWindow) == nullptr)
            GTEST_SKIP() << "no SDL video driver";
    }
    void TearDown() override
    {
        if (mWindow != nullptr)
            DestroyWindow(mWindow);
        if (mModule != nullptr)
            FreeLibrary(mModule);
    }

    HMODULE mModule = nullptr;
    HWND mWindow = nullptr;
};
}

TEST_F(HeadlessPresent, TestPatternReachesTheWindowAndItsCapture)
{
    {
        DDInterface aDisplay(nullptr);
        aDisplay.mOptions.mWidth = 320;
        aDisplay.mOptions.mHeight = 240;
        ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
        // four colour bars over a dark ground, and a white frame
        Graphics aGraphics(aDisplay.GetFrameImage());
        aGraphics.SetColor(Color(20, 24, 40));
        aGraphics.FillRectangle(0, 0, 320, 240);
        const Color kBars[] = {Color(230, 40, 40), Color(40, 200, 60), Color(50, 80, 230), Color(240, 220, 40)};
        for (int i = 0; i < 4; ++i)
        {
            aGraphics.SetColor(kBars[i]);
            aGraphics.FillRectangle(20 + i * 72, 40, 64, 160);
        }
        aGraphics.SetColor(Color(255, 255, 255));
        aGraphics.FillRectangle(0, 0, 320, 4);
        aGraphics.FillRectangle(0, 236, 320, 4);
        // opaque fills of a 32-bit surface store each channel c as c x 255 / 256
        auto ExpectPattern = [](const std::function<uint32_t(int, int)>& At, const char* theWhere) {
            SCOPED_TRACE(theWhere);
            EXPECT_EQ(At(50, 100) | 0xFF000000u, 0xFFE52727u);
            EXPECT_EQ(At(130, 100) | 0xFF000000u, 0xFF27C73Bu);
            EXPECT_EQ(At(200, 100) | 0xFF000000u, 0xFF314FE5u);
            EXPECT_EQ(At(270, 100) | 0xFF000000u, 0xFFEFDB27u);
            EXPECT_EQ(At(10, 100) | 0xFF000000u, 0xFF131727u);
            EXPECT_EQ(At(160, 1) | 0xFF000000u, 0xFFFEFEFEu);
        };
        // Without a reader of the frames the present converts straight into
        // the window's surface.
        int aSerial = DDrawHost::LastFrameSerial();
        ASSERT_TRUE(aDisplay.Present(nullptr)) << aDisplay.mErrorText;
        EXPECT_EQ(DDrawHost::LastFrameSerial(), aSerial + 1);
        SDL_Surface* aWindowSurface = SDL_GetWindowSurface(Win32Host::SdlWindowOf(mWindow));
        ASSERT_NE(aWindowSurface, nullptr);
        ASSERT_EQ(aWindowSurface->format->BytesPerPixel, 4);
        ExpectPattern(
            [&](int theX, int theY) {
                return static_cast<const uint32_t*>(aWindowSurface->pixels)[theY * aWindowSurface->pitch / 4 + theX];
            },
            "window surface");

        // With a reader, the frame is kept as well.
        DDrawHost::KeepFrames();
        ASSERT_TRUE(aDisplay.Present(nullptr)) << aDisplay.mErrorText;
        DDrawHost::Frame aFrame = DDrawHost::LastFrame();
        ASSERT_EQ(aFrame.mWidth, 320);
        ASSERT_EQ(aFrame.mHeight, 240);
        ExpectPattern([&](int theX, int theY) { return aFrame.mPixels[theY * aFrame.mWidth + theX]; }, "kept frame");
        std::string aPath = std::string(QUOBBLE_BINARY_DIR) + "/headless-present.png";
        EXPECT_TRUE(DDrawHost::WriteFramePng(aFrame, aPath));
    }
}

namespace
{
// What the window shows for a pixel of the primary: each channel widened to
// 8 bits as value x 255 / the channel's largest value.
uint32_t Shown(const DDSURFACEDESC& theDesc, int theX, int theY)
{
    const DDPIXELFORMAT& aFormat = theDesc.ddpfPixelFormat;
    size_t aBytes = aFormat.dwRGBBitCount / 8;
    uint32_t aPixel = 0;
    std::memcpy(&aPixel,
                static_cast<const unsigned char*>(theDesc.lpSurface) + static_cast<size_t>(theY) * theDesc.lPitch +
                    aBytes * static_cast<size_t>(theX),
                aBytes);
    auto Channel = [aPixel](DWORD theMask) {
        int aShift = 0;
        while (!((theMask >> aShift) & 1))
            ++aShift;
        uint32_t aMax = theMask >> aShift;
        return ((aPixel & theMask) >> aShift) * 255 / aMax;
    };
    return 0xFF000000u | (Channel(aFormat.dwRBitMask) << 16) | (Channel(aFormat.dwGBitMask) << 8) |
           Channel(aFormat.dwBBitMask);
}
}

// Frames that change in a few places, at the window's edges, in two places
// on the same rows, or not at all, shown whole or through a part of the
// frame, and a primary changed behind the display's back by another thread
// (which shows nothing itself): after each present the window surface holds
// the whole primary, however little of it the present converted, on every
// desktop layout.
TEST_F(HeadlessPresent, EachPresentLeavesTheWholeFrameInTheWindow)
{
    for (DDrawHost::DesktopFormat aFormat : {DDrawHost::DESKTOP_32, DDrawHost::DESKTOP_16_565,
                                             DDrawHost::DESKTOP_16_555})
    {
        SCOPED_TRACE(static_cast<int>(aFormat));
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = aFormat;
        DDrawHost::Configure(aSettings);
        DDInterface aDisplay(nullptr);
        aDisplay.mOptions.mWidth = 320;
        aDisplay.mOptions.mHeight = 240;
        ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
        struct Change
        {
            int mX, mY, mWidth, mHeight;
            Color mColour;
        };
        struct Step
        {
            std::vector<Change> mDrawn;
            Rect mPresented;          // empty: the whole frame
            Rect mWrittenElsewhere;   // by another thread into the primary
        };
        const std::vector<Step> kSteps = {
            {{{0, 0, 320, 240, Color(20, 24, 40)}}, {}, {}},
            {{{100, 100, 10, 10, Color(230, 40, 40)}}, {}, {}},
            {{{0, 0, 1, 1, Color(255, 255, 255)}, {319, 239, 1, 1, Color(40, 200, 60)}}, {}, {}},
            {{{0, 50, 3, 20, Color(50, 80, 230)}, {300, 60, 20, 30, Color(240, 220, 40)}}, {}, {}},
            {{}, {}, {}},
            {{{100, 100, 10, 10, Color(20, 24, 40)}, {0, 120, 320, 1, Color(9, 9, 9)}}, {}, {}},
            {{{5, 230, 310, 10, Color(200, 0, 200)}, {150, 0, 20, 240, Color(0, 200, 200)}}, {}, {}},
            {{{40, 40, 30, 30, Color(250, 130, 10)}}, Rect(30, 30, 50, 50), {}},
            {{{60, 10, 8, 8, Color(10, 250, 130)}}, Rect(50, 0, 30, 30), Rect(200, 150, 40, 20)},
            {{{0, 0, 320, 240, Color(90, 90, 90)}}, {}, {}},
        };
        for (size_t i = 0; i < kSteps.size(); ++i)
        {
            const Step& aStep = kSteps[i];
            Graphics aGraphics(aDisplay.GetFrameImage());
            for (const Change& aChange : aStep.mDrawn)
            {
                aGraphics.SetColor(aChange.mColour);
                aGraphics.FillRectangle(aChange.mX, aChange.mY, aChange.mWidth, aChange.mHeight);
            }
            if (aStep.mWrittenElsewhere.mWidth > 0)
            {
                std::thread aWriter([&] {
                    DDSURFACEDESC aDesc = {};
                    aDesc.dwSize = sizeof aDesc;
                    ASSERT_EQ(aDisplay.mPrimarySurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
                    const Rect& aRect = aStep.mWrittenElsewhere;
                    size_t aBytes = aDesc.ddpfPixelFormat.dwRGBBitCount / 8;
                    for (int y = aRect.mY; y < aRect.mY + aRect.mHeight; ++y)
                        std::memset(static_cast<unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch + aRect.mX * aBytes,
                                    0x5A, aRect.mWidth * aBytes);
                    aDisplay.mPrimarySurface->Unlock(nullptr);
                });
                aWriter.join();
            }
            ASSERT_TRUE(aDisplay.Present(aStep.mPresented.mWidth > 0 ? &aStep.mPresented : nullptr))
                << aDisplay.mErrorText;
            SDL_Surface* aWindowSurface = SDL_GetWindowSurface(Win32Host::SdlWindowOf(mWindow));
            ASSERT_NE(aWindowSurface, nullptr);
            DDSURFACEDESC aDesc = {};
            aDesc.dwSize = sizeof aDesc;
            ASSERT_EQ(aDisplay.mPrimarySurface->Lock(nullptr, &aDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
            int aWrong = 0;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    aWrong += static_cast<const uint32_t*>(aWindowSurface->pixels)[y * aWindowSurface->pitch / 4 + x] !=
                              Shown(aDesc, x, y);
            aDisplay.mPrimarySurface->Unlock(nullptr);
            EXPECT_EQ(aWrong, 0) << "step " << i;
        }
    }
}
