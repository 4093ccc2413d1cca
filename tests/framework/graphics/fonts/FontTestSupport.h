// Shared by the font tests: one application object with its error boxes
// sent to the message-box log, a scratch folder, descriptor and picture
// writers, and a recorder of the error boxes shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"

namespace FontTests
{

inline Vesk::VeskAppBase* TestApp()
{
    static Vesk::VeskAppBase* app = [] {
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        return new Vesk::VeskAppBase();
    }();
    return app;
}

// A fresh folder below the test's working folder.
inline std::string ScratchFolder(const std::string& theName)
{
    std::filesystem::path folder = std::filesystem::current_path() / ("fonts_" + theName);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

inline std::string WriteText(const std::string& theFolder, const std::string& theName, const std::string& theText)
{
    std::string path = theFolder + "/" + theName;
    std::ofstream out(path, std::ios::binary);
    out << theText;
    return path;
}

// A picture file of the given pixels (0xAARRGGBB, top row first).
inline std::string WritePicture(const std::string& theFolder, const std::string& theName, int theWidth,
                                int theHeight, const std::vector<uint32_t>& thePixels)
{
    ImageLib::Image picture(theWidth, theHeight);
    for (int i = 0; i < theWidth * theHeight; ++i)
        picture.mBits[i] = thePixels[i];
    std::string path = theFolder + "/" + theName;
    EXPECT_TRUE(ImageLib::SavePNG(path, &picture));
    return path;
}

inline std::string WriteSolidPicture(const std::string& theFolder, const std::string& theName, int theWidth,
                                     int theHeight, uint32_t theColor = 0xFFFFFFFF)
{
    return WritePicture(theFolder, theName, theWidth, theHeight,
                        std::vector<uint32_t>(static_cast<size_t>(theWidth) * theHeight, theColor));
}

// The texts of the error boxes shown while it is alive.
class BoxLog
{
public:
    BoxLog()
    {
        TestApp();
        testing::internal::CaptureStderr();
    }
    ~BoxLog()
    {
        if (!mDone)
            Text();
    }
    const std::string& Text()
    {
        if (!mDone)
        {
            mText = testing::internal::GetCapturedStderr();
            mDone = true;
        }
        return mText;
    }
    int Count(const std::string& theError)
    {
        int count = 0;
        for (size_t at = Text().find(theError); at != std::string::npos; at = mText.find(theError, at + 1))
            ++count;
        return count;
    }

private:
    std::string mText;
    bool mDone = false;
};

inline std::string SavePicture(Vesk::MemoryImage& theImage, const std::string& thePath)
{
    ImageLib::Image file(theImage.mWidth, theImage.mHeight);
    const uint32_t* pixels = theImage.GetPixels();
    std::copy(pixels, pixels + theImage.mWidth * theImage.mHeight, file.mBits);
    EXPECT_TRUE(ImageLib::SavePNG(thePath, &file));
    return thePath;
}

} // namespace FontTests
