// Shared by the shell tests: one game application object standing in for
// the running program (a 1920 x 1200 window, scale 1 everywhere), a fresh
// scene root per test, and in-memory pictures and strips.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/display/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "framework/raster/TriangleRoutines.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"

namespace ShellTests
{

inline GameApp* TestGameApp()
{
    static GameApp* app = [] {
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("QUOBBLE_DEBUG_OUTPUT", "1", 1);
        Vesk::InitTriangleRoutineTable();
        return new GameApp();
    }();
    return app;
}

// A picture of theWidth x theHeight pixels, all thePixel.
inline Vesk::DDImage* SolidPicture(int theWidth, int theHeight, uint32_t thePixel)
{
    std::vector<uint32_t> pixels(theWidth * theHeight, thePixel);
    Vesk::DDImage* picture = new Vesk::DDImage();
    picture->SetPixels(pixels.data(), theWidth, theHeight, true);
    return picture;
}

// Writes theName.png (theName has no extension) below the working folder.
inline void WritePicture(const std::string& theName, int theWidth, int theHeight,
                         const std::vector<uint32_t>& thePixels)
{
    std::filesystem::path path = theName + ".png";
    std::filesystem::create_directories(path.parent_path());
    ImageLib::Image picture(theWidth, theHeight);
    for (int i = 0; i < theWidth * theHeight; ++i)
        picture.mBits[i] = thePixels[i];
    ASSERT_TRUE(ImageLib::SavePNG(path.string(), &picture));
}

// Runs the test in a fresh temporary folder of its own, removed after it.
class FolderScope
{
public:
    explicit FolderScope(const std::string& theName)
        : mOld(std::filesystem::current_path()),
          mFolder(std::filesystem::temp_directory_path() /
                  ("quobble-shell-" + theName + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        std::filesystem::current_path(mFolder);
    }
    ~FolderScope()
    {
        std::filesystem::current_path(mOld);
        std::filesystem::remove_all(mFolder);
    }

private:
    std::filesystem::path mOld;
    std::filesystem::path mFolder;
};

// A one-frame strip showing the picture as it is.
inline Anim* SolidStrip(int theWidth, int theHeight, uint32_t thePixel)
{
    Anim* strip = new Anim();
    strip->Build(SolidPicture(theWidth, theHeight, thePixel), 0, 1, 1, 0, 0, 1);
    return strip;
}

class SceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mApp = TestGameApp();
        mApp->mWidth = 1920;
        mApp->mHeight = 1200;
        mApp->mWindowToVirtualX = mApp->mWindowToVirtualY = 1;
        mApp->mLayoutToVirtualX = mApp->mLayoutToVirtualY = 1;
        gScreenScaleX = gScreenScaleY = 1;
        ApplyScreenScale();
        delete gSceneRoot;
        gPauseLevel = 0;
        gMinHitDepth = 0;
        gHoverObject = gPressedObject = nullptr;
        gMouseButtonDown = gMouseReleased = false;
        gDeleteCount = 0;
        InitScene(mApp);
        SetKeyFrameApp(mApp);
        SetMousePos(5000, 5000);
    }
    void TearDown() override
    {
        delete gSceneRoot;
        for (Anim* strip : mStrips)
            strip->Delete();
    }

    // A new active, shown object under parent (the root for null).
    ObjBase* Make(ObjBase* theParent = nullptr, Anim* theStrip = nullptr)
    {
        ObjBase* obj = new ObjBase();
        obj->SetParent(theParent, nullptr);
        obj->mStrip = theStrip;
        obj->Activate(obj, false);
        return obj;
    }
    Anim* Strip(int theWidth, int theHeight, uint32_t thePixel = 0xffffffff)
    {
        mStrips.push_back(SolidStrip(theWidth, theHeight, thePixel));
        return mStrips.back();
    }
    // Mouse at a VirtualSpace position (the root's centre is 0, 0).
    void MouseAt(float theX, float theY) { SetMousePos((int)(theX + 960), (int)(theY + 600)); }

    GameApp* mApp = nullptr;
    std::vector<Anim*> mStrips;
};

} // namespace ShellTests
