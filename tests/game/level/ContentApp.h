// A game application that reads "images/..." pictures as PNG files of the
// sample content the build made, for the level tests and benchmarks.
#pragma once

#include "framework/display/DDImage.h"
#include "framework/graphics/ImageLib.h"
#include "game/shell/GameApp.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace LevelTests
{

// Reads "images/..." names as PNG files of the sample content; names in
// mMissing read as nothing.
class ContentApp : public GameApp
{
public:
    std::set<std::string> mMissing;

    Vesk::DDImage* ReadImageFile(const std::string& theName, bool) override
    {
        if (mMissing.count(theName) != 0)
            return nullptr;
        std::string path = std::string(QUOBBLE_BINARY_DIR) + "/content/" + theName + ".png";
        std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(path, true));
        if (!image)
            return nullptr;
        Vesk::DDImage* picture = new Vesk::DDImage();
        picture->SetPixels(image->mBits, image->mWidth, image->mHeight, true);
        return picture;
    }
};

inline ContentApp* TestApp()
{
    static ContentApp* app = [] {
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return new ContentApp();
    }();
    return app;
}

inline Vesk::DDImage* ReadThroughTestApp(const char* theName) { return TestApp()->ReadImageFile(theName, true); }

} // namespace LevelTests
