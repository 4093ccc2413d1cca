// A real SDL window under SDL's dummy video driver: the display opens on
// it, a test pattern is drawn in software and presented into the window's
// surface, then kept as the presenter's frame and written as PNG.
#include "DisplayFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/display/DDImage.h"
#include "framework/graphics/MemoryImage.h"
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
// frame; the primary or the back buffer changed behind the display's back by
// another thread (which shows nothing itself), the cursor moved on screen by
// another thread, presents while the surfaces are lost, and a display built
// anew: after each present the window surface holds the whole primary,
// however little of it the present converted, windowed and in full screen
// (where a flip leaves the back buffer a picture older than the window's),
// on every desktop layout; and the primary holds the frame where it was
// presented, however little of it the copy wrote.
TEST_F(HeadlessPresent, EachPresentLeavesTheWholeFrameInTheWindow)
{
    struct Setup
    {
        bool mWindowed;
        DDrawHost::DesktopFormat mFormat;
        int mDepth; // of the full-screen mode
    };
    const Setup kSetups[] = {
        {true, DDrawHost::DESKTOP_32, 32},       {true, DDrawHost::DESKTOP_16_565, 16},
        {true, DDrawHost::DESKTOP_16_555, 16},   {false, DDrawHost::DESKTOP_32, 32},
        {false, DDrawHost::DESKTOP_16_565, 16},  {false, DDrawHost::DESKTOP_16_555, 16},
    };
    MemoryImage aCursor(nullptr);
    std::vector<uint32_t> aCursorPixels(8 * 8, 0xFFFF00FFu);
    aCursor.SetPixels(aCursorPixels.data(), 8, 8, true);
    for (const Setup& aSetup : kSetups)
    {
        SCOPED_TRACE(std::string(aSetup.mWindowed ? "windowed " : "full screen ") +
                     std::to_string(static_cast<int>(aSetup.mFormat)));
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = aSetup.mFormat;
        DDrawHost::Configure(aSettings);
        DDInterface aDisplay(nullptr);
        aDisplay.mOptions.mWidth = 320;
        aDisplay.mOptions.mHeight = 240;
        aDisplay.mOptions.mColorDepth = aSetup.mDepth;
        ASSERT_EQ(aDisplay.Initialise(mWindow, aSetup.mWindowed), RESULT_OK) << aDisplay.mErrorText;
        struct Change
        {
            int mX, mY, mWidth, mHeight;
            Color mColour;
        };
        enum Event
        {
            PRIMARY_WRITTEN = 1, // by another thread, through a lock
            BACK_WRITTEN = 2,    // the same into the back buffer
            LOST = 4,            // the present fails and shows nothing
            BUILT_ANEW = 8,      // the display initialised again before drawing
        };
        struct Step
        {
            std::vector<Change> mDrawn;
            Rect mPresented; // empty: the whole frame
            int mEvents;
            Rect mWritten;   // where the thread writes
            POINT mCursorTo; // where another thread moves the cursor on screen, unless 0, 0
        };
        const std::vector<Step> kSteps = {
            {{{0, 0, 320, 240, Color(20, 24, 40)}}, {}, 0, {}, {}},
            {{{100, 100, 10, 10, Color(230, 40, 40)}}, {}, 0, {}, {}},
            {{{0, 0, 1, 1, Color(255, 255, 255)}, {319, 239, 1, 1, Color(40, 200, 60)}}, {}, 0, {}, {}},
            {{{0, 50, 3, 20, Color(50, 80, 230)}, {300, 60, 20, 30, Color(240, 220, 40)}}, {}, 0, {}, {}},
            {{}, {}, 0, {}, {}},
            {{{100, 100, 10, 10, Color(20, 24, 40)}, {0, 120, 320, 1, Color(9, 9, 9)}}, {}, 0, {}, {}},
            {{{5, 230, 310, 10, Color(200, 0, 200)}, {150, 0, 20, 240, Color(0, 200, 200)}}, {}, 0, {}, {}},
            {{{40, 40, 30, 30, Color(250, 130, 10)}}, Rect(30, 30, 50, 50), 0, {}, {}},
            {{{60, 10, 8, 8, Color(10, 250, 130)}}, Rect(50, 0, 30, 30), PRIMARY_WRITTEN, Rect(200, 150, 40, 20), {}},
            {{{61, 11, 8, 8, Color(10, 20, 130)}}, Rect(55, 5, 20, 20), 0, {}, {}},
            {{{62, 12, 8, 8, Color(10, 20, 230)}}, {}, 0, {}, {}},
            {{{0, 0, 320, 240, Color(90, 90, 90)}}, {}, 0, {}, {}},
            {{{1, 1, 5, 5, Color(90, 0, 0)}}, {}, 0, {}, {}},
            {{{2, 2, 5, 5, Color(0, 90, 0)}}, {}, 0, {}, {}},
            {{{3, 3, 5, 5, Color(0, 0, 90)}}, {}, 0, {}, {}},
            {{{10, 200, 40, 10, Color(0, 0, 0)}}, Rect(0, 190, 60, 30), BACK_WRITTEN, Rect(0, 180, 320, 40), {}},
            {{{11, 201, 40, 10, Color(70, 0, 0)}}, {}, 0, {}, {}},
            {{{12, 202, 40, 10, Color(0, 70, 0)}}, {}, BACK_WRITTEN, Rect(0, 30, 320, 10), {100, 60}},
            {{{13, 203, 40, 10, Color(0, 0, 70)}}, {}, 0, {}, {140, 100}},
            {{{14, 204, 40, 10, Color(0, 0, 70)}}, {}, 0, {}, {144, 104}},
            {{{200, 20, 50, 50, Color(120, 0, 120)}}, {}, LOST, {}, {}},
            {{{201, 21, 50, 50, Color(0, 120, 120)}}, {}, 0, {}, {}},
            {{{202, 22, 50, 50, Color(120, 120, 0)}}, {}, 0, {}, {}},
            {{{30, 30, 100, 100, Color(30, 130, 230)}}, {}, BUILT_ANEW, {}, {}},
            {{{31, 31, 100, 100, Color(230, 130, 30)}}, {}, 0, {}, {}},
            {{{32, 32, 100, 100, Color(130, 230, 30)}}, {}, 0, {}, {}},
        };
        aDisplay.ChangeCursorImage(&aCursor);
        aDisplay.SetCursorPosition(20, 20);
        for (size_t i = 0; i < kSteps.size(); ++i)
        {
            const Step& aStep = kSteps[i];
            if (aStep.mEvents & BUILT_ANEW)
            {
                ASSERT_EQ(aDisplay.Initialise(mWindow, aSetup.mWindowed), RESULT_OK) << aDisplay.mErrorText;
            }
            Graphics aGraphics(aDisplay.GetFrameImage());
            for (const Change& aChange : aStep.mDrawn)
            {
                aGraphics.SetColor(aChange.mColour);
                aGraphics.FillRectangle(aChange.mX, aChange.mY, aChange.mWidth, aChange.mHeight);
            }
            IDirectDrawSurface* aWrittenSurface =
                (aStep.mEvents & BACK_WRITTEN) ? aDisplay.mSecondarySurface : aDisplay.mPrimarySurface;
            if (aStep.mEvents & (PRIMARY_WRITTEN | BACK_WRITTEN))
            {
                std::thread aWriter([&] {
                    DDSURFACEDESC aDesc = {};
                    aDesc.dwSize = sizeof aDesc;
                    ASSERT_EQ(aWrittenSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
                    const Rect& aRect = aStep.mWritten;
                    size_t aBytes = aDesc.ddpfPixelFormat.dwRGBBitCount / 8;
                    for (int y = aRect.mY; y < aRect.mY + aRect.mHeight; ++y)
                        std::memset(static_cast<unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch + aRect.mX * aBytes,
                                    0x5A, aRect.mWidth * aBytes);
                    aWrittenSurface->Unlock(nullptr);
                });
                aWriter.join();
            }
            if (aStep.mCursorTo.x != 0 || aStep.mCursorTo.y != 0)
            {
                std::thread aMover([&] { aDisplay.MoveCursor(aStep.mCursorTo.x, aStep.mCursorTo.y); });
                aMover.join();
            }
            DDrawHost::SetSurfacesLost((aStep.mEvents & LOST) != 0);
            bool aPresented = aDisplay.Present(aStep.mPresented.mWidth > 0 ? &aStep.mPresented : nullptr);
            EXPECT_EQ(aPresented, !(aStep.mEvents & LOST)) << aDisplay.mErrorText;
            if (aStep.mEvents & LOST)
            {
                DDrawHost::SetSurfacesLost(false);
                EXPECT_EQ(aDisplay.mPrimarySurface->Restore(), DD_OK);
            }
            SDL_Surface* aWindowSurface = SDL_GetWindowSurface(Win32Host::SdlWindowOf(mWindow));
            ASSERT_NE(aWindowSurface, nullptr);
            DDSURFACEDESC aDesc = {};
            aDesc.dwSize = sizeof aDesc;
            ASSERT_EQ(aDisplay.mPrimarySurface->Lock(nullptr, &aDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
            // (the window surface's top byte is not shown: a frame kept for a
            // reader reaches it through a blit that may leave it clear)
            int aWrong = 0;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    aWrong += (static_cast<const uint32_t*>(aWindowSurface->pixels)[y * aWindowSurface->pitch / 4 + x] |
                               0xFF000000u) != Shown(aDesc, x, y);
            // The primary holds the frame where it was presented as well,
            // but for the cursor where it is drawn now.
            int aNotCopied = 0;
            if (!(aStep.mEvents & LOST))
            {
                Rect aPresented = aStep.mPresented.mWidth > 0 ? aStep.mPresented : Rect(0, 0, 320, 240);
                DDSURFACEDESC aDrawn = {};
                aDrawn.dwSize = sizeof aDrawn;
                ASSERT_EQ(aDisplay.mDrawSurface->Lock(nullptr, &aDrawn, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
                POINT anOrigin = {0, 0};
                ClientToScreen(mWindow, &anOrigin);
                int aCursorX = 0, aCursorY = 0;
                aDisplay.GetCursorPosition(aCursorX, aCursorY);
                Rect aCursorSquare(aCursorX - aDisplay.mCursorWidth / 2, aCursorY - aDisplay.mCursorHeight / 2,
                                   aDisplay.mCursorWidth, aDisplay.mCursorHeight);
                for (int y = aPresented.mY; y < aPresented.mY + aPresented.mHeight; ++y)
                    for (int x = aPresented.mX; x < aPresented.mX + aPresented.mWidth; ++x)
                        aNotCopied += aCursorSquare.Intersection(Rect(x, y, 1, 1)).mWidth < 1 &&
                                      Shown(aDesc, x + anOrigin.x, y + anOrigin.y) != Shown(aDrawn, x, y);
                aDisplay.mDrawSurface->Unlock(nullptr);
            }
            aDisplay.mPrimarySurface->Unlock(nullptr);
            EXPECT_EQ(aWrong, 0) << "step " << i;
            EXPECT_EQ(aNotCopied, 0) << "step " << i;
        }
        aDisplay.ChangeCursorImage(nullptr);
    }
}

// Full screen, the frame tells the present where it changed: frames drawn
// in a few places (told), drawn without telling, drawn twice before one
// present, the cursor drawn on each picture of the flip chain and moved on
// screen by another thread, a present that fails: after each present the
// primary holds the whole frame, but for the cursor where it is drawn now.
TEST_F(HeadlessPresent, AFullScreenFrameThatTellsWhatChangedIsShownWhole)
{
    const DDrawHost::DesktopFormat kFormats[] = {DDrawHost::DESKTOP_32, DDrawHost::DESKTOP_16_565,
                                                 DDrawHost::DESKTOP_16_555};
    MemoryImage aCursor(nullptr);
    std::vector<uint32_t> aCursorPixels(8 * 8, 0xFFFF00FFu);
    aCursor.SetPixels(aCursorPixels.data(), 8, 8, true);
    for (DDrawHost::DesktopFormat aFormat : kFormats)
    {
        SCOPED_TRACE(static_cast<int>(aFormat));
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = aFormat;
        DDrawHost::Configure(aSettings);
        DDInterface aDisplay(nullptr);
        aDisplay.mOptions.mWidth = 320;
        aDisplay.mOptions.mHeight = 240;
        aDisplay.mOptions.mColorDepth = aFormat == DDrawHost::DESKTOP_32 ? 32 : 16;
        ASSERT_EQ(aDisplay.Initialise(mWindow, false), RESULT_OK) << aDisplay.mErrorText;
        struct Change
        {
            Rect mRect;
            Color mColour;
        };
        enum Event
        {
            UNTOLD = 1,     // the changes are drawn without telling the present
            NOT_SHOWN = 2,  // no present after this step's drawing
            LOST = 4,       // the present fails
            UNTOLD_FIRST = 8, // a square drawn without telling before the changes
        };
        struct Step
        {
            std::vector<Change> mDrawn;
            int mEvents;
            POINT mCursorTo; // where another thread moves the cursor on screen, unless 0, 0
            POINT mCursorAt; // where the present draws it
        };
        const Color kGround(20, 24, 40);
        const std::vector<Step> kSteps = {
            {{{Rect(0, 0, 320, 240), kGround}}, UNTOLD, {}, {20, 20}},
            {{{Rect(100, 100, 10, 10), Color(230, 40, 40)}}, 0, {}, {20, 20}},
            {{{Rect(0, 0, 1, 1), Color(255, 255, 255)}, {Rect(319, 239, 1, 1), Color(40, 200, 60)}}, 0, {}, {40, 30}},
            {{{Rect(0, 50, 3, 20), Color(50, 80, 230)}, {Rect(300, 60, 20, 30), Color(240, 220, 40)}}, 0, {}, {60, 30}},
            {{}, 0, {}, {60, 30}},
            {{{Rect(100, 100, 10, 10), kGround}}, 0, {90, 90}, {90, 90}},
            {{{Rect(5, 230, 310, 10), Color(200, 0, 200)}}, 0, {95, 96}, {160, 120}},
            {{{Rect(40, 40, 30, 30), Color(250, 130, 10)}}, NOT_SHOWN, {}, {160, 120}},
            {{{Rect(44, 44, 30, 30), Color(10, 250, 130)}}, 0, {}, {161, 121}},
            {{{Rect(200, 20, 50, 50), Color(120, 0, 120)}}, UNTOLD, {}, {10, 230}},
            {{{Rect(201, 21, 50, 50), Color(0, 120, 120)}}, 0, {}, {300, 10}},
            {{{Rect(202, 22, 50, 50), Color(120, 120, 0)}}, 0, {}, {300, 12}},
            {{{Rect(203, 23, 50, 50), Color(120, 20, 0)}}, UNTOLD_FIRST, {}, {300, 12}},
            {{{Rect(204, 24, 50, 50), Color(20, 120, 0)}}, 0, {}, {300, 12}},
            {{{Rect(60, 150, 40, 40), Color(9, 99, 199)}}, LOST, {}, {50, 50}},
            {{{Rect(61, 151, 40, 40), Color(199, 99, 9)}}, 0, {}, {50, 50}},
            {{{Rect(62, 152, 40, 40), Color(99, 199, 9)}}, 0, {120, 200}, {52, 52}},
            {{{Rect(0, 0, 320, 240), Color(90, 90, 90)}}, 0, {}, {52, 52}},
            {{{Rect(1, 1, 5, 5), Color(90, 0, 0)}}, 0, {}, {2, 2}},
            {{{Rect(2, 2, 5, 5), Color(0, 90, 0)}}, 0, {}, {3, 3}},
            {{{Rect(3, 3, 5, 5), Color(0, 0, 90)}}, 0, {}, {4, 4}},
        };
        aDisplay.ChangeCursorImage(&aCursor);
        DDImage* aFrame = aDisplay.GetFrameImage();
        for (size_t i = 0; i < kSteps.size(); ++i)
        {
            const Step& aStep = kSteps[i];
            Graphics aGraphics(aFrame);
            if (aStep.mEvents & UNTOLD_FIRST)
            {
                aGraphics.SetColor(Color(255, 255, 0));
                aGraphics.FillRectangle(150, 180, 12, 12);
            }
            uint64_t aBefore = aFrame->WriteStamp();
            std::vector<Rect> aRects;
            for (const Change& aChange : aStep.mDrawn)
            {
                aGraphics.SetColor(aChange.mColour);
                aGraphics.FillRectangle(aChange.mRect.mX, aChange.mRect.mY, aChange.mRect.mWidth, aChange.mRect.mHeight);
                aRects.push_back(aChange.mRect);
            }
            if (!(aStep.mEvents & UNTOLD))
                aDisplay.FrameChanged(aBefore, aRects, aFrame->WriteStamp());
            if (aStep.mCursorTo.x != 0 || aStep.mCursorTo.y != 0)
            {
                std::thread aMover([&] { aDisplay.MoveCursor(aStep.mCursorTo.x, aStep.mCursorTo.y); });
                aMover.join();
            }
            if (aStep.mEvents & NOT_SHOWN)
                continue;
            aDisplay.SetCursorPosition(aStep.mCursorAt.x, aStep.mCursorAt.y);
            DDrawHost::SetSurfacesLost((aStep.mEvents & LOST) != 0);
            EXPECT_EQ(aDisplay.Present(nullptr), !(aStep.mEvents & LOST)) << aDisplay.mErrorText;
            if (aStep.mEvents & LOST)
            {
                DDrawHost::SetSurfacesLost(false);
                EXPECT_EQ(aDisplay.mPrimarySurface->Restore(), DD_OK);
                continue;
            }
            DDSURFACEDESC aShown = {}, aDrawn = {};
            aShown.dwSize = aDrawn.dwSize = sizeof aShown;
            ASSERT_EQ(aDisplay.mPrimarySurface->Lock(nullptr, &aShown, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
            ASSERT_EQ(aDisplay.mDrawSurface->Lock(nullptr, &aDrawn, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
            Rect aCursorSquare(aStep.mCursorAt.x - aDisplay.mCursorWidth / 2,
                               aStep.mCursorAt.y - aDisplay.mCursorHeight / 2, aDisplay.mCursorWidth,
                               aDisplay.mCursorHeight);
            int aWrong = 0;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x)
                    aWrong += aCursorSquare.Intersection(Rect(x, y, 1, 1)).mWidth < 1 &&
                              Shown(aShown, x, y) != Shown(aDrawn, x, y);
            aDisplay.mDrawSurface->Unlock(nullptr);
            aDisplay.mPrimarySurface->Unlock(nullptr);
            EXPECT_EQ(aWrong, 0) << "step " << i;
        }
        aDisplay.ChangeCursorImage(nullptr);
    }
}
