// A display on the DirectDraw stand-in of a chosen desktop layout, and
// surface pictures whose surface values the tests set and read directly
// (rows addressed through the stand-in's padded pitch).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/display/DDImage.h"
#include "tests/framework/display/DisplayFixture.h"

namespace SurfaceTest
{
using Vesk::DDImage;

class SurfaceFixture : public DisplayTest::DisplayFixture
{
protected:
    Vesk::DDInterface& Ready(DDrawHost::DesktopFormat theFormat, bool blueHigh = false)
    {
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = theFormat;
        aSettings.mBlueHigh = blueHigh;
        DDrawHost::Configure(aSettings);
        Vesk::DDInterface& aDisplay = MakeDisplay();
        EXPECT_EQ(aDisplay.Initialise(mWindow, true), Vesk::RESULT_OK) << aDisplay.mErrorText;
        return aDisplay;
    }

    // A picture of ARGB pixels, theWidth wide; no surface yet.
    std::unique_ptr<DDImage> Picture(const std::vector<uint32_t>& thePixels, int theWidth)
    {
        auto anImage = std::make_unique<DDImage>(mDisplay.get());
        anImage->SetPixels(thePixels.data(), theWidth, static_cast<int>(thePixels.size()) / theWidth, true);
        return anImage;
    }

    // An opaque picture whose surface holds theValue in every pixel and
    // which keeps no memory copies: the surface is its only picture.
    std::unique_ptr<DDImage> SurfacePicture(int theWidth, int theHeight, uint32_t theValue)
    {
        auto anImage = Picture(std::vector<uint32_t>(static_cast<size_t>(theWidth) * theHeight, 0xFF000000u), theWidth);
        EXPECT_TRUE(anImage->BuildSurface());
        anImage->DiscardPixelCopies();
        SetSurface(*anImage, std::vector<uint32_t>(static_cast<size_t>(theWidth) * theHeight, theValue));
        return anImage;
    }

    static void SetSurface(DDImage& theImage, const std::vector<uint32_t>& theValues)
    {
        ASSERT_TRUE(theImage.AcquireSurfaceLock());
        const DDSURFACEDESC& aDesc = theImage.mSurfaceDesc;
        for (int y = 0; y < theImage.mHeight; ++y)
        {
            unsigned char* aRow = static_cast<unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch;
            for (int x = 0; x < theImage.mWidth; ++x)
            {
                uint32_t aValue = theValues[static_cast<size_t>(y) * theImage.mWidth + x];
                if (aDesc.ddpfPixelFormat.dwRGBBitCount == 16)
                    reinterpret_cast<uint16_t*>(aRow)[x] = static_cast<uint16_t>(aValue);
                else
                    reinterpret_cast<uint32_t*>(aRow)[x] = aValue;
            }
        }
        theImage.ReleaseSurfaceLock();
    }

    // The surface's values row by row, plus the padding after each row,
    // which must stay untouched.
    static std::vector<uint32_t> SurfaceValues(DDImage& theImage, std::vector<unsigned char>* thePadding = nullptr)
    {
        std::vector<uint32_t> aValues;
        EXPECT_TRUE(theImage.AcquireSurfaceLock());
        const DDSURFACEDESC& aDesc = theImage.mSurfaceDesc;
        int aBytes = static_cast<int>(aDesc.ddpfPixelFormat.dwRGBBitCount) / 8;
        for (int y = 0; y < theImage.mHeight; ++y)
        {
            const unsigned char* aRow = static_cast<const unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch;
            for (int x = 0; x < theImage.mWidth; ++x)
                aValues.push_back(aBytes == 2 ? reinterpret_cast<const uint16_t*>(aRow)[x]
                                              : reinterpret_cast<const uint32_t*>(aRow)[x]);
            if (thePadding != nullptr)
                thePadding->insert(thePadding->end(), aRow + theImage.mWidth * aBytes, aRow + aDesc.lPitch);
        }
        theImage.ReleaseSurfaceLock();
        return aValues;
    }
};
}
