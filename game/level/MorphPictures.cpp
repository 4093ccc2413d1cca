#include "game/level/MorphPictures.h"

#include "game/shell/GameRandom.h"

#include <cstring>

MorphPictures::MorphPictures() { Clear(); }

void MorphPictures::Clear()
{
    std::memset(mPoints, 0, sizeof(mPoints));
    for (int i = 0; i < kPictures; ++i)
        mWidth[i] = mHeight[i] = 0;
}

void MorphPictures::Load(int thePicture, const uint32_t* thePixels, int theWidth, int theHeight)
{
    if (thePicture < 0 || thePicture >= kPictures)
        return;
    mWidth[thePicture] = mHeight[thePicture] = 0;
    if (thePixels == nullptr || theWidth < 1 || theHeight < 1 || theWidth > kMaxSize || theHeight > kMaxSize)
        return;
    mWidth[thePicture] = theWidth;
    mHeight[thePicture] = theHeight;
    for (int x = 0; x < theWidth; ++x)
        for (int y = 0; y < theHeight; ++y)
        {
            uint32_t aPixel = thePixels[y * theWidth + x];
            MorphPoint& aPoint = Point(thePicture, x, y);
            aPoint.mColumn = static_cast<float>((40 - theWidth) / 2 + x);
            aPoint.mRow = static_cast<float>((32 - theHeight) / 2 + y);
            aPoint.mUseCount = 0;
            aPoint.mRed = static_cast<float>(aPixel >> 16 & 0xFF) / 255.0f;
            aPoint.mGreen = static_cast<float>(aPixel >> 8 & 0xFF) / 255.0f;
            aPoint.mBlue = static_cast<float>(aPixel & 0xFF) / 255.0f;
            aPoint.mLuminance = (aPoint.mRed + aPoint.mGreen + aPoint.mBlue) / 3.0f;
        }
}

MorphPoint* MorphPictures::Pick(bool theForPipe, int thePicture)
{
    if (thePicture < 0 || thePicture >= kPictures)
        return nullptr;
    uint32_t aWidth = static_cast<uint32_t>(mWidth[thePicture]);
    uint32_t aHeight = static_cast<uint32_t>(mHeight[thePicture]);
    if (aWidth == 0 || aHeight == 0)
        return nullptr;
    uint32_t aStartX = GameRandom() % aWidth;
    uint32_t aStartY = GameRandom() % aHeight;
    MorphPoint* aChoice = nullptr;
    int aBest = 999;
    for (uint32_t i = 0; i < aHeight; ++i)
        for (uint32_t k = 0; k < aWidth; ++k)
        {
            MorphPoint& aPoint = Point(thePicture, static_cast<int>((aStartX + k) % aWidth),
                                       static_cast<int>((aStartY + i) % aHeight));
            float aLum = aPoint.mLuminance;
            if (aLum <= 0)
                continue;
            bool aQualifies = theForPipe ? aLum > 0.3f && aLum < 0.7f : aLum <= 0.3f || aLum >= 0.7f;
            if (aQualifies && aPoint.mUseCount < aBest)
            {
                aChoice = &aPoint;
                aBest = aPoint.mUseCount;
            }
        }
    if (aChoice != nullptr)
        ++aChoice->mUseCount;
    return aChoice;
}

MorphPictures* gMorphPictures = nullptr;

MorphPoint* PickMorphPoint(bool theForPipe, int thePicture)
{
    return gMorphPictures != nullptr ? gMorphPictures->Pick(theForPipe, thePicture) : nullptr;
}
