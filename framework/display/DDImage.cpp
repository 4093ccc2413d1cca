#include "framework/display/DDImage.h"

#include <atomic>
#include <cstring>
#include <new>
#include <typeinfo>
#include <vector>

#include "framework/display/DDInterface.h"
#include "framework/display/DisplayHost.h"

namespace Vesk
{
namespace
{
template <typename T> void FreeArray(T*& thePointer)
{
    delete[] thePointer;
    thePointer = nullptr;
}

inline uint32_t AlphaOf(uint32_t thePixel)
{
    return thePixel >> 24;
}

uint32_t ShiftRight(uint32_t theValue, int theCount)
{
    return theCount >= 0 ? theValue >> theCount : theValue << -theCount;
}

uint32_t ShiftLeft(uint32_t theValue, int theCount)
{
    return theCount >= 0 ? theValue << theCount : theValue >> -theCount;
}

// The lowest free value of the highest 32-value group with one, among the
// converted values that visible pixels use.
uint16_t FindFreeKey16(const std::vector<uint16_t>& theConverted, const uint32_t* thePixels, size_t theCount)
{
    std::vector<uint32_t> aUsed(2048, 0);
    for (size_t i = 0; i < theCount; ++i)
        if (AlphaOf(thePixels[i]) > 0)
            aUsed[theConverted[i] >> 5] |= 1u << (theConverted[i] & 31);
    uint16_t aKey = 0;
    for (int aGroup = 0; aGroup < 2048; ++aGroup)
    {
        if (aUsed[aGroup] == 0xFFFFFFFFu)
            continue;
        int aBit = 0;
        while (aUsed[aGroup] & (1u << aBit))
            ++aBit;
        aKey = static_cast<uint16_t>(aGroup * 32 + aBit);
    }
    return aKey;
}

uint32_t FindFreeKey32(const std::vector<uint32_t>& theConverted, const uint32_t* thePixels, size_t theCount)
{
    std::vector<uint32_t> aUsed(1u << 19, 0);
    for (size_t i = 0; i < theCount; ++i)
    {
        if (AlphaOf(thePixels[i]) == 0)
            continue;
        uint32_t aValue = theConverted[i] & 0xFFFFFF;
        aUsed[aValue >> 5] |= 1u << (aValue & 31);
    }
    for (uint32_t aGroup = 0; aGroup < (1u << 19); ++aGroup)
    {
        if (aUsed[aGroup] == 0xFFFFFFFFu)
            continue;
        int aBit = 0;
        while (aUsed[aGroup] & (1u << aBit))
            ++aBit;
        return aGroup * 32 + aBit;
    }
    return 0;
}

void SetSourceKey(IDirectDrawSurface* theSurface, uint32_t theKey)
{
    DDCOLORKEY aKey = {theKey, theKey};
    // an error here leaves the surface unkeyed; nothing to report
    theSurface->SetColorKey(DDCKEY_SRCBLT, &aKey);
}
}

DDImage::DDImage(DDInterface* theDisplay) : MemoryImage(theDisplay != nullptr ? theDisplay->mApp : nullptr)
{
    mDisplay = theDisplay;
    InitSurfaceMembers();
}

DDImage::DDImage() : MemoryImage(gDisplayHost)
{
    mDisplay = gDisplayHost != nullptr ? gDisplayHost->Display() : nullptr;
    InitSurfaceMembers();
}

void DDImage::InitSurfaceMembers()
{
    mSurface = nullptr;
    mSurfaceAdopted = false;
    mNoLock = false;
    mWantVideoMemory = false;
    mKeyFromTopLeft = false;
    mSurfaceBuilt = false;
    mLockCount = 0;
    mBitsSyncCount = -1;
    MarkSurfaceWrite();
    std::memset(&mSurfaceDesc, 0, sizeof mSurfaceDesc);
    if (mDisplay != nullptr)
        mDisplay->AddLiveImage(this);
}

DDImage::~DDImage()
{
    if (mSurface != nullptr)
        mSurface->Release();
    mSurface = nullptr;
    if (mDisplay != nullptr)
        mDisplay->RemoveLiveImage(this);
}

bool DDImage::IsOn3DScreen() const
{
    return mDisplay != nullptr && mDisplay->mIs3D && mSurface != nullptr && mSurface == mDisplay->mDrawSurface;
}

bool DDImage::IsImageOn3DScreen(Image* theImage)
{
    DDImage* aImage = dynamic_cast<DDImage*>(theImage);
    return aImage != nullptr && aImage->IsOn3DScreen();
}

uint32_t DDImage::ConvertToSurface(uint32_t thePixel) const
{
    const DDPIXELFORMAT& aFormat = mSurfaceDesc.ddpfPixelFormat;
    return (ShiftLeft(ShiftRight(thePixel, 24 - mDisplay->mRedWidth), mDisplay->mRedShift) & aFormat.dwRBitMask) |
           (ShiftLeft(ShiftRight(thePixel, 16 - mDisplay->mGreenWidth), mDisplay->mGreenShift) &
            aFormat.dwGBitMask) |
           (ShiftLeft(ShiftRight(thePixel, 8 - mDisplay->mBlueWidth), mDisplay->mBlueShift) & aFormat.dwBBitMask);
}

bool DDImage::BuildSurface()
{
    if (mSurface != nullptr)
        return true;
    if (mDisplay == nullptr)
        return false;
    CommitBits();
    if (mHasAlpha)
        return false;
    mSurfaceBuilt = true;
    if (mPaletteIndices != nullptr && mPaletteColors != nullptr)
        GetPixels();

    DDSURFACEDESC2 aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    aDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    aDesc.dwWidth = static_cast<DWORD>(mWidth);
    aDesc.dwHeight = static_cast<DWORD>(mHeight);
    aDesc.ddsCaps.dwCaps = mWantVideoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;

    CriticalLockGuard aGuard(mDisplay->mDisplayLock);
    if (mDisplay->CreateSurface(&aDesc, &mSurface) != DD_OK)
    {
        mSurface = nullptr;
        return false;
    }
    MarkSurfaceWrite();
    if (!AcquireSurfaceLock())
        return false;

    int aBits = static_cast<int>(mSurfaceDesc.ddpfPixelFormat.dwRGBBitCount);
    unsigned char* aSurfaceBits = static_cast<unsigned char*>(mSurfaceDesc.lpSurface);
    const uint32_t* aPixels = mBits;
    size_t aCount = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    LONG aPitch = mSurfaceDesc.lPitch;
    if (aBits != 16 && aBits != 32)
    {
        ReleaseSurfaceLock();
        return false;
    }
    if (aSurfaceBits != nullptr && aPixels != nullptr)
    {
        // Pixels that are not opaque are written as the key. The key is a
        // surface value throughout, so that a colour in another channel
        // order can never be mistaken for it.
        std::vector<uint32_t> aConverted(aCount);
        uint32_t aCandidate = 0;
        bool aFoundCandidate = false;
        for (size_t i = 0; i < aCount; ++i)
        {
            aConverted[i] = ConvertToSurface(aPixels[i]);
            if (!aFoundCandidate && AlphaOf(aPixels[i]) < 255)
            {
                aCandidate = aConverted[i];
                aFoundCandidate = true;
            }
        }
        uint32_t aKey = 0;
        bool aKeyNonOpaque = false;
        if (mHasTrans)
        {
            if (mKeyFromTopLeft)
                aKey = aCount > 0 ? aConverted[0] : 0;
            else
            {
                aKeyNonOpaque = true;
                aKey = aCandidate;
                uint32_t aColorMask = aBits == 16 ? 0xFFFFu : 0xFFFFFFu;
                bool aCollides = false;
                for (size_t i = 0; i < aCount && !aCollides; ++i)
                    aCollides = AlphaOf(aPixels[i]) == 255 && (aConverted[i] & aColorMask) == (aKey & aColorMask);
                if (aCollides && aBits == 16)
                {
                    std::vector<uint16_t> aShort(aConverted.begin(), aConverted.end());
                    aKey = FindFreeKey16(aShort, aPixels, aCount);
                }
                else if (aCollides)
                    aKey = FindFreeKey32(aConverted, aPixels, aCount);
            }
        }
        for (int y = 0; y < mHeight; ++y)
        {
            unsigned char* aRow = aSurfaceBits + static_cast<ptrdiff_t>(y) * aPitch;
            const uint32_t* aSource = aPixels + static_cast<size_t>(y) * mWidth;
            const uint32_t* aValues = aConverted.data() + static_cast<size_t>(y) * mWidth;
            for (int x = 0; x < mWidth; ++x)
            {
                uint32_t aValue = (aKeyNonOpaque && AlphaOf(aSource[x]) < 255) ? aKey : aValues[x];
                if (aBits == 16)
                    reinterpret_cast<uint16_t*>(aRow)[x] = static_cast<uint16_t>(aValue);
                else
                    reinterpret_cast<uint32_t*>(aRow)[x] = aValue;
            }
        }
        if (mHasTrans)
            SetSourceKey(mSurface, aKey);
        mBitsSyncCount = mChangeCount;
    }
    ReleaseSurfaceLock();
    return true;
}

IDirectDrawSurface* DDImage::EnsureSurface()
{
    if (mSurface == nullptr)
        BuildSurface();
    return mSurface;
}

bool DDImage::BuildKeyedSurface()
{
    if (!BuildSurface())
        return false;
    if (mNoLock || !mHasTrans || !mKeyFromTopLeft || mDisplay->mPrimarySurface == nullptr)
        return true;
    DDSURFACEDESC aPrimary;
    std::memset(&aPrimary, 0, sizeof aPrimary);
    aPrimary.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    aPrimary.dwFlags = DDSD_PIXELFORMAT | DDSD_WIDTH | DDSD_HEIGHT;
    if (FAILED(mDisplay->mPrimarySurface->GetSurfaceDesc(&aPrimary)))
        return true;
    DWORD aBits = aPrimary.ddpfPixelFormat.dwRGBBitCount;
    if (aBits != 16 && aBits != 24 && aBits != 32)
        return true;
    if (!AcquireSurfaceLock())
        return false;
    uint32_t aKey = 0;
    if (aBits == 16)
        aKey = *static_cast<uint16_t*>(mSurfaceDesc.lpSurface);
    else
        std::memcpy(&aKey, mSurfaceDesc.lpSurface, sizeof aKey);
    SetSourceKey(mSurface, aKey);
    ReleaseSurfaceLock();
    return true;
}

void DDImage::MarkSurfaceWrite()
{
    static std::atomic<uint64_t> sStamps(0);
    mWriteStamp = ++sStamps;

}

bool DDImage::AcquireSurfaceLock()
{
    if (IsOn3DScreen())
        return false;
    if (mLockCount == 0)
    {
        std::memset(&mSurfaceDesc, 0, sizeof mSurfaceDesc);
        mSurfaceDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        if (EnsureSurface() == nullptr)
            return false;
        if (FAILED(mSurface->Lock(nullptr, &mSurfaceDesc, DDLOCK_WAIT, nullptr)))
            return false;
    }
    ++mLockCount;
    return true;
}

bool DDImage::ReleaseSurfaceLock()
{
    // a release without a lock must not unbalance the count
    if (IsOn3DScreen() || mLockCount <= 0)
        return false;
    --mLockCount;
    if (mLockCount == 0 && mSurface != nullptr)
        mSurface->Unlock(nullptr);
    return true;
}

HRESULT DDImage::AttachSurface(IDirectDrawSurface* theSurface)
{
    MarkSurfaceWrite();
    mSurfaceAdopted = true;
    mSurface = theSurface;
    if (theSurface == nullptr)
        return DDERR_INVALIDPARAMS;
    theSurface->AddRef();
    DDSURFACEDESC aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    aDesc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
    HRESULT aResult = theSurface->GetSurfaceDesc(&aDesc);
    mWidth = static_cast<int>(aDesc.dwWidth);
    mHeight = static_cast<int>(aDesc.dwHeight);
    mNoLock = false;
    return aResult;
}

void DDImage::ReleaseSurface()
{
    if (mSurface == nullptr)
        return;
    MarkSurfaceWrite();
    if (mPaletteColors == nullptr && mBits == nullptr && mTextureData == nullptr)
        GetPixels();
    mSurface->Release();
    mSurface = nullptr;
}

void DDImage::NoteSurfaceWritten()
{
    mSurfaceWritten = true;
    MarkSurfaceWrite();
}

void DDImage::DiscardPixelCopies()
{
    // called when the surface was written otherwise
    MarkSurfaceWrite();
    FreeArray(mBits);
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mRLAlphaData);
    FreeArray(mDrawnColumns);
    FreeArray(mPaletteColors);
    FreeArray(mPaletteIndices);
}

void DDImage::CommitBitsToSurface()
{
    if (mBits == nullptr || mSurface == nullptr || mNoLock || mDisplay == nullptr || mChangeCount == mBitsSyncCount)
        return;
    if (!AcquireSurfaceLock())
        return;
    int aBits = static_cast<int>(mSurfaceDesc.ddpfPixelFormat.dwRGBBitCount);
    unsigned char* aSurfaceBits = static_cast<unsigned char*>(mSurfaceDesc.lpSurface);
    int aWidth = std::min<int>(mWidth, static_cast<int>(mSurfaceDesc.dwWidth));
    int aHeight = std::min<int>(mHeight, static_cast<int>(mSurfaceDesc.dwHeight));
    if (aSurfaceBits != nullptr && (aBits == 16 || aBits == 32))
    {
        for (int y = 0; y < aHeight; ++y)
        {
            unsigned char* aRow = aSurfaceBits + static_cast<ptrdiff_t>(y) * mSurfaceDesc.lPitch;
            const uint32_t* aSource = mBits + static_cast<size_t>(y) * mWidth;
            for (int x = 0; x < aWidth; ++x)
            {
                if (aBits == 16)
                    reinterpret_cast<uint16_t*>(aRow)[x] = static_cast<uint16_t>(ConvertToSurface(aSource[x]));
                else
                    reinterpret_cast<uint32_t*>(aRow)[x] = ConvertToSurface(aSource[x]);
            }
        }
        mBitsSyncCount = mChangeCount;
        MarkSurfaceWrite();
    }
    ReleaseSurfaceLock();
}

void DDImage::PreferVideoMemory(bool wanted)
{
    if (wanted == mWantVideoMemory)
        return;
    mWantVideoMemory = wanted;
    GetPixels();
    ReleaseSurface();
}

void DDImage::Reinitialise()
{
    MemoryImage::Reinitialise();
    if (mSurfaceBuilt)
        BuildSurface();
}

void DDImage::PurgeBits()
{
    if (mSurfaceAdopted)
        return;
    mPurgeWanted = true;
    CommitBits();
    if (mDisplay != nullptr && mDisplay->mIs3D)
    {
        if (mSurface != nullptr)
        {
            GetPixels();
            ReleaseSurface();
        }
        MemoryImage::PurgeBits();
        return;
    }
    if (mSurfaceBuilt && BuildSurface())
    {
        FreeArray(mBits);
        FreeArray(mPaletteIndices);
        FreeArray(mPaletteColors);
        return;
    }
    MemoryImage::PurgeBits();
}

void DDImage::DeleteDerivedData()
{
    if (mSurfaceAdopted)
        return;
    MemoryImage::DeleteDerivedData();
    ReleaseSurface();
}

void DDImage::DeleteNativeData()
{
    if (mSurfaceAdopted)
        return;
    MemoryImage::DeleteNativeData();
    ReleaseSurface();
}

bool DDImage::Palletize()
{
    if (!MemoryImage::Palletize())
        return false;
    ReleaseSurface();
    return true;
}
}
