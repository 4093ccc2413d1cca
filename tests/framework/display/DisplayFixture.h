// A display on the DirectDraw stand-in for the tests: a window without an
// SDL window at a known screen place, a desktop of a chosen format, and a
// display made without an application whose options the test sets.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <ddraw.h>

#include <memory>

#include "ddraw/DDrawHost.h"
#include "framework/display/DDInterface.h"

namespace DisplayTest
{
inline HWND MakeWindow(int theX, int theY, int theWidth, int theHeight)
{
    static bool registered = [] {
        WNDCLASSA aClass = {};
        aClass.lpfnWndProc = DefWindowProcA;
        aClass.lpszClassName = "DisplayTestWindow";
        return RegisterClassA(&aClass) != 0;
    }();
    (void)registered;
    // no popup or caption style: a plain window object with a client area
    return CreateWindowExA(0, "DisplayTestWindow", "", 0, theX, theY, theWidth, theHeight, nullptr, nullptr,
                           nullptr, nullptr);
}

class DisplayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDrawHost::Reset();
        mModule = LoadLibraryA("ddraw.dll");
        ASSERT_NE(mModule, nullptr);
        mWindow = MakeWindow(100, 50, 640, 480);
        ASSERT_NE(mWindow, nullptr);
    }

    void TearDown() override
    {
        mDisplay.reset();
        DestroyWindow(mWindow);
        FreeLibrary(mModule);
        DDrawHost::Reset();
    }

    // A display whose application asks for theWidth x theHeight on a
    // desktop of theDesktopWidth x theDesktopHeight.
    Vesk::DDInterface& MakeDisplay(int theWidth = 640, int theHeight = 480, int theDesktopWidth = 1280,
                                   int theDesktopHeight = 1024)
    {
        mDisplay = std::make_unique<Vesk::DDInterface>(nullptr);
        mDisplay->mOptions.mWidth = theWidth;
        mDisplay->mOptions.mHeight = theHeight;
        mDisplay->mOptions.mColorDepth = 32;
        mDisplay->mOptions.mDesktopWidth = theDesktopWidth;
        mDisplay->mOptions.mDesktopHeight = theDesktopHeight;
        return *mDisplay;
    }

    void Configure(DDrawHost::DesktopFormat theFormat, int theRefresh = 60)
    {
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = theFormat;
        aSettings.mRefreshRate = theRefresh;
        DDrawHost::Configure(aSettings);
    }

    HMODULE mModule = nullptr;
    HWND mWindow = nullptr;
    std::unique_ptr<Vesk::DDInterface> mDisplay;
};
}
