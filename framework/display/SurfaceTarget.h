// What the surface routines need of a locked DDImage surface: its pixel
// memory addressed row by row through the pitch, the channel masks, widths
// and shifts, the add tables and the packed 16-bit form; and a counted lock
// held for the length of one routine.
#pragma once

#include <cstdint>

#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"

namespace Vesk
{
// The spread masks of the packed 16-bit blends: green moves to the upper
// half-word, leaving spare bits above every channel.
const uint32_t SPREAD_565 = 0x07E0F81F;
const uint32_t SPREAD_555 = 0x03E07C1F;

inline uint32_t Spread(uint32_t thePixel, uint32_t theMask)
{
    thePixel &= 0xFFFF;
    return ((thePixel << 16) | thePixel) & theMask;
}

inline uint32_t Fold(uint32_t theValue)
{
    return (theValue | (theValue >> 16)) & 0xFFFF;
}

struct SurfaceTarget
{
    unsigned char* mBits = nullptr;
    long long mPitch = 0;
    int mBitCount = 0;
    int mWidth = 0; // of the picture
    int mHeight = 0;
    uint32_t mMask[3] = {0, 0, 0}; // red, green, blue, from the surface
    int mShift[3] = {0, 0, 0};     // from the display
    int mChannelWidth[3] = {0, 0, 0};
    const int* mAddTable[3] = {nullptr, nullptr, nullptr};
    // SPREAD_565 or SPREAD_555 for the two packed 16-bit layouts, else 0
    uint32_t mSpread = 0;

    // Reads the locked surface of theImage; false when it is not a 16- or
    // 32-bit surface with memory.
    bool Read(const DDImage& theImage)
    {
        const DDSURFACEDESC& aDesc = theImage.mSurfaceDesc;
        const DDInterface* aDisplay = theImage.mDisplay;
        mBits = static_cast<unsigned char*>(aDesc.lpSurface);
        mPitch = aDesc.lPitch;
        mBitCount = static_cast<int>(aDesc.ddpfPixelFormat.dwRGBBitCount);
        mWidth = theImage.mWidth;
        mHeight = theImage.mHeight;
        if (mBits == nullptr || aDisplay == nullptr || (mBitCount != 16 && mBitCount != 32))
            return false;
        mMask[0] = aDesc.ddpfPixelFormat.dwRBitMask;
        mMask[1] = aDesc.ddpfPixelFormat.dwGBitMask;
        mMask[2] = aDesc.ddpfPixelFormat.dwBBitMask;
        mShift[0] = aDisplay->mRedShift;
        mShift[1] = aDisplay->mGreenShift;
        mShift[2] = aDisplay->mBlueShift;
        mChannelWidth[0] = aDisplay->mRedWidth;
        mChannelWidth[1] = aDisplay->mGreenWidth;
        mChannelWidth[2] = aDisplay->mBlueWidth;
        mAddTable[0] = aDisplay->mRedAddTable;
        mAddTable[1] = aDisplay->mGreenAddTable;
        mAddTable[2] = aDisplay->mBlueAddTable;
        mSpread = 0;
        if (mBitCount == 16 && mMask[1] == 0x07E0)
            mSpread = SPREAD_565;
        else if (mBitCount == 16 && mMask[1] == 0x03E0)
            mSpread = SPREAD_555;
        return true;
    }

    // The add tables are indexed by channel values of the display's widths:
    // a surface whose masks disagree with them must not reach the tables.
    bool AddTablesFit() const
    {
        for (int c = 0; c < 3; ++c)
        {
            if (mAddTable[c] == nullptr || mChannelWidth[c] <= 0 || mChannelWidth[c] > 16 || mShift[c] < 0 ||
                mShift[c] > 31)
                return false;
            if ((mMask[c] >> mShift[c]) != (1u << mChannelWidth[c]) - 1)
                return false;
        }
        return true;
    }

    template <typename Pixel> Pixel* Row(int theY) const
    {
        long long aStep = static_cast<long long>(sizeof(Pixel));
        return reinterpret_cast<Pixel*>(mBits) + (mPitch * theY) / aStep;
    }

    // One channel of a pixel added through its saturating table.
    uint32_t AddChannel(int c, uint32_t theIndex) const
    {
        return static_cast<uint32_t>(mAddTable[c][theIndex]) << mShift[c];
    }
};

// The counted surface lock of one routine: made sure of the surface, taken
// at construction and given back at the end.
class SurfaceLock
{
public:
    explicit SurfaceLock(DDImage& theImage) : mImage(theImage)
    {
        mHeld = theImage.EnsureSurface() != nullptr && theImage.AcquireSurfaceLock();
    }
    ~SurfaceLock()
    {
        if (mHeld)
            mImage.ReleaseSurfaceLock();
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool Held() const { return mHeld; }

private:
    DDImage& mImage;
    bool mHeld;
};

// Colour components as 0..255 values (out-of-range components are cut).
inline uint32_t Channel255(int theValue)
{
    return theValue < 0 ? 0u : (theValue > 255 ? 255u : static_cast<uint32_t>(theValue));
}

// The tint factor (channel x alpha) / 255 of each colour channel.
struct TintFactors
{
    uint32_t mT[3];
    explicit TintFactors(const Color& theColor)
    {
        uint32_t anAlpha = Channel255(theColor.mAlpha);
        mT[0] = Channel255(theColor.mRed) * anAlpha / 255;
        mT[1] = Channel255(theColor.mGreen) * anAlpha / 255;
        mT[2] = Channel255(theColor.mBlue) * anAlpha / 255;
    }
    bool IsGrey() const { return mT[0] == mT[1] && mT[1] == mT[2]; }
};

inline uint32_t ColorChannel(const Color& theColor, int c)
{
    return Channel255(c == 0 ? theColor.mRed : (c == 1 ? theColor.mGreen : theColor.mBlue));
}

// True when the source can yield pixels: a surface picture whose surface
// cannot be read has none, and nothing may be drawn from it.
inline bool SourceReadable(MemoryImage* theSource)
{
    if (theSource->mBits != nullptr || theSource->mNativeAlphaData != nullptr ||
        (theSource->mPaletteColors != nullptr && theSource->mPaletteIndices != nullptr))
        return true;
    return theSource->GetPixels() != nullptr;
}

inline bool HasPalette(const MemoryImage* theImage)
{
    return theImage->mPaletteColors != nullptr && theImage->mPaletteIndices != nullptr;
}
}
