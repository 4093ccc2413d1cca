// The pixel and edge helpers the software Direct3D device shares between
// its general triangle walk and its row path for axis-aligned quads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "D3DObjects.h"
#include "D3DPixelMath.h"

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

// Stage 0's colour or alpha operation on one channel, the texture's (a
// filtered channel) and the current colour's (a byte) as the arguments pick
// them; the result carries 8 fraction bits.
inline int StageResult(DWORD theOp, DWORD theArg1, DWORD theArg2, int theTexture, int theCurrent)
{
    auto Arg = [&](DWORD theArg)
    { return (theArg & 0xF) == D3DTA_TEXTURE ? theTexture << 1 : theCurrent << 8; };
    switch (theOp)
    {
    case D3DTOP_SELECTARG1:
        return Arg(theArg1);
    case D3DTOP_SELECTARG2:
        return Arg(theArg2);
    case D3DTOP_MODULATE:
        return PixelMath::High(Arg(theArg1), (Arg(theArg2) >> 8) * 257);
    default:
        return theCurrent << 8;
    }
}

// The bytes (blue, green, red, alpha) a source of 8 fraction bits a channel
// leaves on a destination's bytes under one of the modulated loops' blends.
inline void BlendBytes(int theBlend, const int theSource[4], const int theDest[4], int theOut[4])
{
    using namespace PixelMath;
    const int aFactor = Factor(theSource[3]);
    for (int i = 0; i < 4; ++i)
    {
        int aValue = theSource[i];
        if (theBlend == BLEND_OVER)
            aValue = Over(aValue, theDest[i] << 8, aFactor);
        else if (theBlend == BLEND_ADD)
            aValue = Added(aValue, theDest[i] << 8, aFactor);
        theOut[i] = ByteOf(aValue);
    }
}

// A pixel's bytes (blue, green, red, alpha; 255 for a missing alpha).
inline void BytesOf(DWORD thePixel, const ChannelLayout& theLayout, int theBytes[4])
{
    theBytes[0] = ExpandByte(thePixel, theLayout.mBlue);
    theBytes[1] = ExpandByte(thePixel, theLayout.mGreen);
    theBytes[2] = ExpandByte(thePixel, theLayout.mRed);
    theBytes[3] = ExpandByte(thePixel, theLayout.mAlpha);
}

// A texel's bytes, its position kept inside the texture.
inline void TexelBytes(const DDrawHost::SurfaceObject& theTexture, const ChannelLayout& theLayout, int theX, int theY,
                       int theBytes[4])
{
    theX = std::clamp(theX, 0, theTexture.mWidth - 1);
    theY = std::clamp(theY, 0, theTexture.mHeight - 1);
    BytesOf(ReadRaw(theTexture, theX, theY, theLayout.mBytes), theLayout, theBytes);
}

// The filtered channels (blue, green, red, alpha) at a position in texels
// (u and v times the texture's size), point-sampled or bilinear.
inline void Sampled(const DDrawHost::SurfaceObject& theTexture, const ChannelLayout& theLayout, bool linear,
                    float theX, float theY, int theChannels[4])
{
    using namespace PixelMath;
    if (!linear)
    {
        TexelBytes(theTexture, theLayout, FloorOf(theX), FloorOf(theY), theChannels);
        for (int i = 0; i < 4; ++i)
            theChannels[i] <<= kSampleShift;
        return;
    }
    int aFixedX = FixedPosition(theX - 0.5f), aFixedY = FixedPosition(theY - 0.5f);
    int aX0 = aFixedX >> 8, aY0 = aFixedY >> 8, fx = aFixedX & 0xFF, fy = aFixedY & 0xFF;
    int t00[4], t10[4], t01[4], t11[4];
    TexelBytes(theTexture, theLayout, aX0, aY0, t00);
    TexelBytes(theTexture, theLayout, aX0 + 1, aY0, t10);
    TexelBytes(theTexture, theLayout, aX0, aY0 + 1, t01);
    TexelBytes(theTexture, theLayout, aX0 + 1, aY0 + 1, t11);
    for (int i = 0; i < 4; ++i)
        theChannels[i] = Filtered(t00[i], t10[i], t01[i], t11[i], fx, fy);
}

inline DWORD PixelOf(const int theBytes[4], const ChannelLayout& theLayout)
{
    return PackByte(theBytes[0], theLayout.mBlue) | PackByte(theBytes[1], theLayout.mGreen) |
           PackByte(theBytes[2], theLayout.mRed) | PackByte(theBytes[3], theLayout.mAlpha);
}
} // namespace D3DHost
