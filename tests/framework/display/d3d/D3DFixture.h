// A 3D display on the stand-in for the tests: a private settings folder,
// an application object with a registry key, a window, and a display with
// its Direct3D renderer set up on the draw surface.
#pragma once

#include <gtest/gtest.h>

#include <d3d.h>
#include <windows.h>

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "d3d/D3DHost.h"
#include "ddraw/DDrawHost.h"
#include "framework/app/VeskAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"

namespace D3DTest
{
class Scratch
{
public:
    Scratch()
    {
        std::string aPattern = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-d3d-XXXXXX";
        mRoot = mkdtemp(&aPattern[0]);
    }
    ~Scratch()
    {
        nftw(
            mRoot.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string Path(const std::string& theName) const { return mRoot + "/" + theName; }
    void Write(const std::string& theName, const std::string& theText) const
    {
        std::ofstream(Path(theName), std::ios::binary) << theText;
    }

    std::string mRoot;
};

inline HWND MakeWindow()
{
    static bool sRegistered = [] {
        WNDCLASSA aClass = {};
        aClass.lpfnWndProc = DefWindowProcA;
        aClass.lpszClassName = "D3DTestWindow";
        return RegisterClassA(&aClass) != 0;
    }();
    (void)sRegistered;
    return CreateWindowExA(0, "D3DTestWindow", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
}

class App : public Vesk::VeskAppBase
{
public:
    void ShowError(const std::string&) override {}
};

class D3DFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mkdir(mScratch.Path("config").c_str(), 0700);
        mkdir(mScratch.Path("work").c_str(), 0700);
        setenv("XDG_CONFIG_HOME", mScratch.Path("config").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        char aFolder[4096];
        mOldFolder = getcwd(aFolder, sizeof aFolder) ? aFolder : ".";
        ASSERT_EQ(chdir(mScratch.Path("work").c_str()), 0);
        DDrawHost::Reset();
        D3DHost::Reset();
        mModule = LoadLibraryA("ddraw.dll");
        ASSERT_NE(mModule, nullptr);
        mApp = std::make_unique<App>();
        mApp->mRegistryKey = "Kelvex\\D3DTest\\";
        mWindow = MakeWindow();
        ASSERT_NE(mWindow, nullptr);
    }

    void TearDown() override
    {
        mApp.reset(); // deletes its display
        mDisplay = nullptr;
        DestroyWindow(mWindow);
        FreeLibrary(mModule);
        DDrawHost::Reset();
        D3DHost::Reset();
        Vesk::gD3DErrorText.clear();
        if (chdir(mOldFolder.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << mOldFolder;
    }

    // A 3D display of theWidth x theHeight, windowed on a 32-bit desktop or
    // full screen in theDepth bits;
    // the renderer is ready to draw.
    Vesk::D3DInterface& Open3D(int theWidth = 160, int theHeight = 120, int theDepth = 32)
    {
        // the application owns its display, so pictures forget their
        // textures through it
        delete mApp->mDisplay;
        mDisplay = new Vesk::DDInterface(nullptr);
        mApp->mDisplay = mDisplay;
        mDisplay->mOptions.mWidth = theWidth;
        mDisplay->mOptions.mHeight = theHeight;
        mDisplay->mOptions.mColorDepth = theDepth;
        mDisplay->mOptions.mDesktopWidth = 1024;
        mDisplay->mOptions.mDesktopHeight = 768;
        mDisplay->mIs3D = true;
        Vesk::DisplayResult aResult = mDisplay->Initialise(mWindow, theDepth == 32);
        EXPECT_EQ(aResult, Vesk::RESULT_OK) << mDisplay->mErrorText;
        return *mDisplay->mD3DInterface;
    }

    // The draw surface's pixels as 0xRRGGBB.
    std::vector<uint32_t> ReadDrawSurface(int& theWidth, int& theHeight)
    {
        DDSURFACEDESC aDesc = {};
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        std::vector<uint32_t> aPixels;
        if (mDisplay->mDrawSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr) != DD_OK)
            return aPixels;
        theWidth = static_cast<int>(aDesc.dwWidth);
        theHeight = static_cast<int>(aDesc.dwHeight);
        for (int y = 0; y < theHeight; ++y)
        {
            const uint32_t* aRow =
                reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch);
            for (int x = 0; x < theWidth; ++x)
                aPixels.push_back(aRow[x] & 0xFFFFFF);
        }
        mDisplay->mDrawSurface->Unlock(nullptr);
        return aPixels;
    }

    std::string ReadSetting(const char* theValue)
    {
        std::string aText;
        mApp->SettingReadText(std::string("Test3D\\") + theValue, aText);
        return aText;
    }

    Scratch mScratch;
    std::string mOldFolder;
    HMODULE mModule = nullptr;
    HWND mWindow = nullptr;
    std::unique_ptr<App> mApp;
    Vesk::DDInterface* mDisplay = nullptr; // owned by mApp
};
}
