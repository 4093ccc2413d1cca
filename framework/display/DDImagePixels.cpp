// The DDImage overrides that keep its 32-bit pixels and its surface
// consistent: read-back, commit, change and resize.
#include "framework/display/DDImage.h"

#include <new>

#include "framework/display/DDInterface.h"

namespace Vesk
{
namespace
{
struct ReadBackChannel
{
    int mShift;
    int mWidth;
};

inline uint32_t ReadChannel(uint32_t theValue, const ReadBackChannel& theChannel)
{
    uint32_t aValue = theValue >> theChannel.mShift;
    int aUp = 8 - theChannel.mWidth;
    return (aUp >= 0 ? aValue << aUp : aValue >> -aUp) & 0xFF;
}
}

uint32_t* DDImage::GetPixels()
{
    if (mBits != nullptr)
        return mBits;
    if (mSurface == nullptr)
        return MemoryImage::GetPixels();
    if (mNoLock || mDisplay == nullptr || mWidth <= 0 || mHeight <= 0)
        return nullptr;
    if (!AcquireSurfaceLock())
        return nullptr;
    int aBits = static_cast<int>(mSurfaceDesc.ddpfPixelFormat.dwRGBBitCount);
    const unsigned char* aSurfaceBits = static_cast<const unsigned char*>(mSurfaceDesc.lpSurface);
    size_t aCount = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    uint32_t* aPixels = (aBits == 16 || aBits == 32) && aSurfaceBits != nullptr
                            ? new (std::nothrow) uint32_t[aCount + 1]
                            : nullptr;
    if (aPixels == nullptr)
    {
        ReleaseSurfaceLock();
        return nullptr;
    }
    aPixels[aCount] = BITS_GUARD_VALUE;
    ReadBackChannel aRed = {mDisplay->mRedShift, mDisplay->mRedWidth};
    ReadBackChannel aGreen = {mDisplay->mGreenShift, mDisplay->mGreenWidth};
    ReadBackChannel aBlue = {mDisplay->mBlueShift, mDisplay->mBlueWidth};
    for (int y = 0; y < mHeight; ++y)
    {
        const unsigned char* aRow = aSurfaceBits + static_cast<ptrdiff_t>(y) * mSurfaceDesc.lPitch;
        uint32_t* anOut = aPixels + static_cast<size_t>(y) * mWidth;
        for (int x = 0; x < mWidth; ++x)
        {
            uint32_t aValue = aBits == 16 ? reinterpret_cast<const uint16_t*>(aRow)[x]
                                          : reinterpret_cast<const uint32_t*>(aRow)[x];
            anOut[x] = 0xFF000000u | (ReadChannel(aValue, aRed) << 16) | (ReadChannel(aValue, aGreen) << 8) |
                       ReadChannel(aValue, aBlue);
        }
    }
    mBits = aPixels;
    mBitsSyncCount = mChangeCount;
    ReleaseSurfaceLock();
    return mBits;
}

void DDImage::CommitBits()
{
    if (mSurface != nullptr)
        return;
    MemoryImage::CommitBits();
}

void DDImage::MarkBitsChanged()
{
    MemoryImage::MarkBitsChanged();
    MarkSurfaceWrite();
    // a surface the display lent the picture stays; the changed pixels
    // reach it through CommitBitsToSurface
    if (mSurface != nullptr && !mSurfaceAdopted)
    {
        mSurface->Release();
        mSurface = nullptr;
    }
}

void DDImage::CreateEmpty(int theWidth, int theHeight)
{
    delete[] mBits;
    mBits = nullptr;
    mWidth = theWidth > 0 ? theWidth : 0;
    mHeight = theHeight > 0 ? theHeight : 0;
    MarkBitsChanged();
}
}
