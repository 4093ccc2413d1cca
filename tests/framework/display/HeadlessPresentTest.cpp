// A real SDL window under SDL's dummy video driver: the display opens on
// it, a test pattern is drawn in software and presented into the window's
// surface, then kept as the presenter's frame and written as PNG.
#include "DisplayFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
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

// Frames that change in a few places, at the window's edges, in two places
// on the same rows, or not at all: after each present the window surface
// holds the whole frame, however little of it the present updated.
TEST_F(HeadlessPresent, EachPresentLeavesTheWholeFrameInTheWindow)
{
    {
        DDInterface aDisplay(nullptr);
        aDisplay.mOptions.mWidth = 320;
        aDisplay.mOptions.mHeight = 240;
        ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
        struct Change
        {
            int mX, mY, mWidth, mHeight;
            Color mColour;
        };
        const std::vector<std::vector<Change>> kFrames = {
            {{0, 0, 320, 240, Color(20, 24, 40)}},
            {{100, 100, 10, 10, Color(230, 40, 40)}},
            {{0, 0, 1, 1, Color(255, 255, 255)}, {319, 239, 1, 1, Color(40, 200, 60)}},
            {{0, 50, 3, 20, Color(50, 80, 230)}, {300, 60, 20, 30, Color(240, 220, 40)}},
            {},
            {{100, 100, 10, 10, Color(20, 24, 40)}, {0, 120, 320, 1, Color(9, 9, 9)}},
            {{5, 230, 310, 10, Color(200, 0, 200)}, {150, 0, 20, 240, Color(0, 200, 200)}},
        };
        for (size_t i = 0; i < kFrames.size(); ++i)
        {
            Graphics aGraphics(aDisplay.GetFrameImage());
            for (const Change& aChange : kFrames[i])
            {
                aGraphics.SetColor(aChange.mColour);
                aGraphics.FillRectangle(aChange.mX, aChange.mY, aChange.mWidth, aChange.mHeight);
            }
            ASSERT_TRUE(aDisplay.Present(nullptr)) << aDisplay.mErrorText;
            DDImage* aFrame = aDisplay.GetFrameImage();
            const uint32_t* aDrawn = aFrame->GetPixels();
            SDL_Surface* aWindowSurface = SDL_GetWindowSurface(Win32Host::SdlWindowOf(mWindow));
            ASSERT_NE(aWindowSurface, nullptr);
            int aWrong = 0;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    aWrong += ((static_cast<const uint32_t*>(aWindowSurface->pixels)[y * aWindowSurface->pitch / 4 + x] ^
                                aDrawn[y * 320 + x]) &
                               0xFFFFFFu) != 0;
            EXPECT_EQ(aWrong, 0) << "frame " << i;
        }
    }
}
