// The pixel and edge helpers the software Direct3D device shares between
// its general triangle walk and its row path for axis-aligned quads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "D3DObjects.h"

namespace D3DHost
{
inline PixelChannel ChannelOf(DWORD theMask)
{
    PixelChannel aChannel;
    if (theMask == 0)
        return aChannel;
    while (!(theMask & 1))
    {
        theMask >>= 1;
        ++aChannel.mShift;
    }
    while (theMask & 1)
    {
        theMask >>= 1;
        ++aChannel.mBits;
    }
    return aChannel;
}

// An n-bit value widened to 0..255 by repeating its bits; a missing channel
// reads as 255.
inline int ExpandByte(DWORD thePixel, const PixelChannel& theChannel)
{
    if (theChannel.mBits == 0)
        return 255;
    if (theChannel.mBits == 8) // the common case, without the division
        return static_cast<int>((thePixel >> theChannel.mShift) & 0xFF);
    DWORD aMax = (1u << theChannel.mBits) - 1;
    DWORD aValue = (thePixel >> theChannel.mShift) & aMax;
    return static_cast<int>(aValue * 255 / aMax);
}

inline float Expand(DWORD thePixel, const PixelChannel& theChannel)
{
    return static_cast<float>(ExpandByte(thePixel, theChannel));
}

inline DWORD PackByte(int theByte, const PixelChannel& theChannel)
{
    if (theChannel.mBits == 0)
        return 0;
    return (static_cast<DWORD>(theByte) >> (8 - theChannel.mBits)) << theChannel.mShift;
}

inline DWORD Pack(float theValue, const PixelChannel& theChannel)
{
    return PackByte(std::clamp(static_cast<int>(theValue + 0.5f), 0, 255), theChannel);
}

inline ChannelLayout LayoutOf(const DDrawHost::SurfaceObject& theSurface)
{
    ChannelLayout aLayout;
    const DDrawHost::PixelLayout& aPixels = theSurface.mLayout;
    aLayout.mRed = ChannelOf(aPixels.mRedMask);
    aLayout.mGreen = ChannelOf(aPixels.mGreenMask);
    aLayout.mBlue = ChannelOf(aPixels.mBlueMask);
    aLayout.mBytes = theSurface.BytesPerPixel();
    bool aTexture = (theSurface.mCaps & DDSCAPS_TEXTURE) != 0;
    // the surface keeps no alpha mask: a texture's alpha is whatever the
    // colour masks leave of its top bits
    if (aTexture && aLayout.mBytes == 4 && aPixels.mRedMask == 0x00FF0000)
        aLayout.mAlpha = ChannelOf(0xFF000000);
    else if (aTexture && aLayout.mBytes == 2 && aPixels.mRedMask == 0x0F00)
        aLayout.mAlpha = ChannelOf(0xF000);
    else if (aLayout.mBytes == 4)
        aLayout.mAlpha = ChannelOf(0xFF000000); // kept for read-back, never sampled
    return aLayout;
}

inline DWORD ReadRaw(const DDrawHost::SurfaceObject& theSurface, int theX, int theY, int theBytes)
{
    const unsigned char* aRow = theSurface.mPixels.data() + static_cast<size_t>(theY) * theSurface.mPitch;
    if (theBytes == 4)
    {
        uint32_t aValue;
        std::memcpy(&aValue, aRow + static_cast<size_t>(theX) * 4, 4);
        return aValue;
    }
    if (theBytes == 3)
    {
        const unsigned char* aPixel = aRow + static_cast<size_t>(theX) * 3;
        return aPixel[0] | (aPixel[1] << 8) | (aPixel[2] << 16);
    }
    uint16_t aValue;
    std::memcpy(&aValue, aRow + static_cast<size_t>(theX) * 2, 2);
    return aValue;
}

inline void WriteRaw(DDrawHost::SurfaceObject& theSurface, int theX, int theY, int theBytes, DWORD theValue)
{
    unsigned char* aRow = theSurface.Row(theY);
    if (theBytes == 4)
    {
        uint32_t aValue = theValue;
        std::memcpy(aRow + static_cast<size_t>(theX) * 4, &aValue, 4);
    }
    else if (theBytes == 3)
    {
        unsigned char* aPixel = aRow + static_cast<size_t>(theX) * 3;
        aPixel[0] = static_cast<unsigned char>(theValue);
        aPixel[1] = static_cast<unsigned char>(theValue >> 8);
        aPixel[2] = static_cast<unsigned char>(theValue >> 16);
    }
    else
    {
        uint16_t aValue = static_cast<uint16_t>(theValue);
        std::memcpy(aRow + static_cast<size_t>(theX) * 2, &aValue, 2);
    }
}

// The blends the modulated-texture loops draw.
enum Blending
{
    BLEND_NONE,
    BLEND_OVER, // source alpha, inverse source alpha
    BLEND_ADD   // source alpha, one
};

// Whether the processor has the lanes for the eight-pixel loop.
bool HasWideLanes();

// The modulated-texture loop eight pixels at a time, where the processor
// has the lanes for it; false, drawing nothing, where it has not.
bool WalkModulatedWide(const Triangle& theTriangle, bool linear, int theBlend, bool argb,
                       DDrawHost::SurfaceObject& theTexture, const ChannelLayout& theIn,
                       DDrawHost::SurfaceObject& theTarget, const ChannelLayout& theOut);

inline float ChannelOfColor(DWORD theColor, int theShift)
{
    return static_cast<float>((theColor >> theShift) & 0xFF);
}
} // namespace D3DHost
