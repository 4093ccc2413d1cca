// Covers: DirectDraw surfaces in memory: Lock/Unlock (one lock at a time),
// Blt (copy, nearest stretch, colour fill, source colour key; clipped to the
// window when a clipper is set, else DDERR_INVALIDRECT outside the surface),
// BltFast, Flip of a primary with one back buffer (one flip a refresh: a
// flip waits until the one before it shows; the two exchange their pixels
// and their records of where they differ from the picture last shown),
// attached back buffer,
// descriptions, colour keys, clipper, palette, GetDC/ReleaseDC, lost state.
// Leaves out: destination keys, blit effects other than the fill, blits
// between different pixel depths, palette conversion of 8-bit surfaces.
#include "DDrawObjects.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "ddraw/DDrawHost.h"

namespace DDrawHost
{
namespace
{
std::mutex gDCLock;
std::set<DeviceContextTarget*> gDCs;

int PitchFor(int theWidth, int theBytes)
{
    // padded beyond the row so that code which assumes width x bytes shows
    return ((theWidth * theBytes + 7) & ~7) + 16;
}

DWORD PixelMask(const PixelLayout& theLayout)
{
    // the top byte of a 32-bit pixel is not part of its colour
    if (theLayout.mBitsPerPixel >= 24)
        return 0x00FFFFFF;
    return (1u << theLayout.mBitsPerPixel) - 1;
}

DWORD ReadPixel(const unsigned char* thePlace, int theBytes)
{
    DWORD aValue = 0;
    for (int i = 0; i < theBytes; ++i)
        aValue |= static_cast<DWORD>(thePlace[i]) << (8 * i);
    return aValue;
}

void WritePixel(unsigned char* thePlace, int theBytes, DWORD theValue)
{
    for (int i = 0; i < theBytes; ++i)
        thePlace[i] = static_cast<unsigned char>(theValue >> (8 * i));
}

bool Inside(const RECT& theRect, int theWidth, int theHeight)
{
    return theRect.left >= 0 && theRect.top >= 0 && theRect.right <= theWidth && theRect.bottom <= theHeight &&
           theRect.left < theRect.right && theRect.top < theRect.bottom;
}
}

bool ValidDescSize(DWORD theSize, bool extended)
{
    if (extended)
        return theSize == DDSURFACEDESC2_WINDOWS_SIZE || theSize == sizeof(DDSURFACEDESC2);
    return theSize == DDSURFACEDESC_WINDOWS_SIZE || theSize == sizeof(DDSURFACEDESC);
}

bool TargetOfDC(HDC theDC, DeviceContextTarget& theTarget)
{
    std::lock_guard<std::mutex> aGuard(gDCLock);
    auto aFound = gDCs.find(reinterpret_cast<DeviceContextTarget*>(theDC));
    if (aFound == gDCs.end())
        return false;
    theTarget = **aFound;
    return true;
}

SurfaceObject::SurfaceObject(DirectDrawObject* theOwner, int theWidth, int theHeight,
                             const PixelLayout& theLayout, DWORD theCaps)
    : mOwner(theOwner), mWidth(theWidth), mHeight(theHeight), mLayout(theLayout), mCaps(theCaps)
{
    mPitch = PitchFor(theWidth, BytesPerPixel());
    mPixels.assign(static_cast<size_t>(mPitch) * theHeight, 0);
    mOwner->AddRef();
}

SurfaceObject::~SurfaceObject()
{
    {
        std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
        if (mOwner->mPrimary == this)
            mOwner->mPrimary = nullptr;
        if (mCaps & DDSCAPS_VIDEOMEMORY)
            mOwner->mVideoMemoryUsed -= std::min<DWORD>(mOwner->mVideoMemoryUsed, mPixels.size());
        if (mBackBuffer != nullptr)
        {
            mBackBuffer->mFrontOf = nullptr;
            static_cast<IDirectDrawSurface*>(mBackBuffer)->Release();
        }
        if (mClipper != nullptr)
            mClipper->Release();
        if (mPalette != nullptr)
            mPalette->Release();
        if (mDC != nullptr)
        {
            std::lock_guard<std::mutex> aDCGuard(gDCLock);
            gDCs.erase(mDC);
            delete mDC;
        }
    }
    static_cast<IDirectDraw*>(mOwner)->Release();
}

HRESULT SurfaceObject::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    HRESULT aFailure = InjectedFailure("QueryInterface");
    if (aFailure != DD_OK)
    {
        *out = nullptr;
        return aFailure;
    }
    if (IsEqualIID(iid, IID_IDirectDrawSurface) || IsEqualIID(iid, IID_IUnknown))
        *out = static_cast<IDirectDrawSurface*>(this);
    else if (IsEqualIID(iid, IID_IDirectDrawSurface7))
        *out = static_cast<IDirectDrawSurface7*>(this);
    else
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG SurfaceObject::AddRef()
{
    return ++mRefs;
}

ULONG SurfaceObject::Release()
{
    ULONG aLeft = --mRefs;
    if (aLeft == 0)
        delete this;
    return aLeft;
}

void SurfaceObject::FillDescription(DDSURFACEDESC2& theDesc) const
{
    DWORD aSize = theDesc.dwSize;
    std::memset(&theDesc, 0, sizeof theDesc);
    theDesc.dwSize = aSize;
    theDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    theDesc.dwWidth = mWidth;
    theDesc.dwHeight = mHeight;
    theDesc.lPitch = mPitch;
    theDesc.dwBackBufferCount = mBackBuffer != nullptr ? 1 : 0;
    if (mBackBuffer != nullptr)
        theDesc.dwFlags |= DDSD_BACKBUFFERCOUNT;
    if (mHasSourceKey)
    {
        theDesc.dwFlags |= DDSD_CKSRCBLT;
        theDesc.ddckCKSrcBlt = mSourceKey;
    }
    DDPIXELFORMAT& aFormat = theDesc.ddpfPixelFormat;
    aFormat.dwSize = sizeof(DDPIXELFORMAT);
    aFormat.dwFlags = mLayout.mPalette ? (DDPF_RGB | DDPF_PALETTEINDEXED8) : DDPF_RGB;
    aFormat.dwRGBBitCount = mLayout.mBitsPerPixel;
    aFormat.dwRBitMask = mLayout.mRedMask;
    aFormat.dwGBitMask = mLayout.mGreenMask;
    aFormat.dwBBitMask = mLayout.mBlueMask;
    theDesc.ddsCaps.dwCaps = mCaps;
}

HRESULT SurfaceObject::GetSurfaceDesc(LPDDSURFACEDESC desc)
{
    if (desc == nullptr || !ValidDescSize(desc->dwSize, false))
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = InjectedFailure("GetSurfaceDesc");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    DDSURFACEDESC2 aFull;
    aFull.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    FillDescription(aFull);
    DWORD aSize = desc->dwSize;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = aSize;
    desc->dwFlags = aFull.dwFlags;
    desc->dwWidth = aFull.dwWidth;
    desc->dwHeight = aFull.dwHeight;
    desc->lPitch = aFull.lPitch;
    desc->dwBackBufferCount = aFull.dwBackBufferCount;
    desc->ddckCKSrcBlt = aFull.ddckCKSrcBlt;
    desc->ddpfPixelFormat = aFull.ddpfPixelFormat;
    desc->ddsCaps.dwCaps = aFull.ddsCaps.dwCaps;
    return DD_OK;
}

HRESULT SurfaceObject::GetSurfaceDesc(LPDDSURFACEDESC2 desc)
{
    if (desc == nullptr || !ValidDescSize(desc->dwSize, true))
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = InjectedFailure("GetSurfaceDesc");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    FillDescription(*desc);
    return DD_OK;
}

HRESULT SurfaceObject::GetPixelFormat(LPDDPIXELFORMAT format)
{
    if (format == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 aFull;
    aFull.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    FillDescription(aFull);
    *format = aFull.ddpfPixelFormat;
    return DD_OK;
}

HRESULT SurfaceObject::LockInto(LPRECT theRect, DDSURFACEDESC2& theDesc, DWORD theFlags)
{
    (void)theFlags;
    HRESULT aFailure = InjectedFailure("Lock");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    if (mLocked || mDCOut)
        return DDERR_SURFACEBUSY;
    RECT aWhole = {0, 0, mWidth, mHeight};
    RECT aRect = theRect != nullptr ? *theRect : aWhole;
    if (!Inside(aRect, mWidth, mHeight))
        return DDERR_INVALIDRECT;
    FillDescription(theDesc);
    theDesc.dwFlags |= DDSD_LPSURFACE;
    theDesc.lpSurface = Row(aRect.top) + static_cast<size_t>(aRect.left) * BytesPerPixel();
    mLocked = true;
    mLockedToRead = (theFlags & DDLOCK_READONLY) != 0;
    return DD_OK;
}

HRESULT SurfaceObject::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE)
{
    if (desc == nullptr || !ValidDescSize(desc->dwSize, false))
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 aFull;
    aFull.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    HRESULT aResult = LockInto(rect, aFull, flags);
    if (aResult != DD_OK)
        return aResult;
    DWORD aSize = desc->dwSize;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = aSize;
    desc->dwFlags = aFull.dwFlags;
    desc->dwWidth = aFull.dwWidth;
    desc->dwHeight = aFull.dwHeight;
    desc->lPitch = aFull.lPitch;
    desc->dwBackBufferCount = aFull.dwBackBufferCount;
    desc->lpSurface = aFull.lpSurface;
    desc->ddckCKSrcBlt = aFull.ddckCKSrcBlt;
    desc->ddpfPixelFormat = aFull.ddpfPixelFormat;
    desc->ddsCaps.dwCaps = aFull.ddsCaps.dwCaps;
    return DD_OK;
}

HRESULT SurfaceObject::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE)
{
    if (desc == nullptr || !ValidDescSize(desc->dwSize, true))
        return DDERR_INVALIDPARAMS;
    return LockInto(rect, *desc, flags);
}

HRESULT SurfaceObject::Unlock(LPVOID)
{
    bool aRead = false;
    {
        std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
        if (!mLocked)
            return DDERR_NOTLOCKED;
        mLocked = false;
        aRead = mLockedToRead;
    }
    // a lock to read leaves the pixels, and all worked out from them, as
    // they were
    if (!aRead)
        AfterWrite();
    return DD_OK;
}

HRESULT SurfaceObject::Unlock(LPRECT rect)
{
    return Unlock(static_cast<LPVOID>(rect));
}

void SurfaceObject::AfterWrite(bool theTracked)
{
    {
        std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
        bool aKnown = theTracked && ChangesKnown();
        ++mWrites;
        if (aKnown)
            mChangesKnownAt = mWrites;
    }
    if (IsPrimary())
        mOwner->PrimaryChanged(this);
}

void SurfaceObject::ForgetChanges()
{
    // The back buffer's record told where it differs from the picture shown
    // before; from the one shown now it can differ only there or where the
    // primary changed since.
    if (mBackBuffer != nullptr && mBackBuffer->ChangesKnown())
    {
        if (ChangesKnown())
            for (int y = 0; y < mHeight; ++y)
                mBackBuffer->MarkChanged(y, mChangedFrom[static_cast<size_t>(y)], mChangedTo[static_cast<size_t>(y)]);
        else
            mBackBuffer->mChangesKnownAt = UINT64_MAX;
    }
    ClearChanges();
}

void SurfaceObject::ClearChanges()
{
    mChangedFrom.assign(static_cast<size_t>(mHeight), mWidth);
    mChangedTo.assign(static_cast<size_t>(mHeight), 0);
    mChangesKnownAt = mWrites;
}

void SurfaceObject::MarkChanged(int y, int theLeft, int theRight)
{
    if (theLeft >= theRight)
        return;
    mChangedFrom[static_cast<size_t>(y)] = std::min(mChangedFrom[static_cast<size_t>(y)], theLeft);
    mChangedTo[static_cast<size_t>(y)] = std::max(mChangedTo[static_cast<size_t>(y)], theRight);
}

namespace
{
const size_t kTrackedBlock = 32;
// Two of these make a block: vectors of the baseline instruction set, read
// and written unaligned in place (copies into vectors would pass through the
// stack).
typedef uint64_t HalfBlock __attribute__((vector_size(16), aligned(1), may_alias));

// CopyComparing over whole pairs of blocks in 256-bit registers, where the
// processor has them; gives the bytes it went through.
__attribute__((target("avx2"))) size_t CopyComparingWide(unsigned char* theTo, const unsigned char* theFrom,
                                                         const unsigned char* theOld, size_t theCount,
                                                         size_t& theFirst, size_t& theEnd)
{
    bool aOverOld = theOld == theTo;
    size_t i = 0;
    for (; i + 2 * kTrackedBlock <= theCount; i += 2 * kTrackedBlock)
    {
        __m256i aLow = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(theFrom + i));
        __m256i aHigh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(theFrom + i + kTrackedBlock));
        __m256i aLowDifference = _mm256_xor_si256(aLow, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(theOld + i)));
        __m256i aHighDifference = _mm256_xor_si256(
            aHigh, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(theOld + i + kTrackedBlock)));
        bool aLowDiffers = !_mm256_testz_si256(aLowDifference, aLowDifference);
        bool aHighDiffers = !_mm256_testz_si256(aHighDifference, aHighDifference);
        if (aLowDiffers || aHighDiffers || !aOverOld)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(theTo + i), aLow);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(theTo + i + kTrackedBlock), aHigh);
        }
        if (aLowDiffers || aHighDiffers)
        {
            theFirst = std::min(theFirst, aLowDiffers ? i : i + kTrackedBlock);
            theEnd = aHighDiffers ? i + 2 * kTrackedBlock : i + kTrackedBlock;
        }
    }
    return i;
}
const bool gCopyWide = __builtin_cpu_supports("avx2");

// Copies theCount bytes of theFrom to theTo and widens the bytes [theFirst,
// theEnd), to whole blocks of kTrackedBlock from theAt on, to take in where
// theFrom differs from theOld: one pass that reads each byte of both once.
// theOld may be theTo itself (each block is compared before it is written;
// then only blocks that differ are written).
void CopyComparingSpan(unsigned char* theTo, const unsigned char* theFrom, const unsigned char* theOld,
                       size_t theAt, size_t theCount, size_t& theFirst, size_t& theEnd)
{
    size_t aFirst = theCount, aEnd = 0;
    bool aOverOld = theOld == theTo;
    theTo += theAt;
    theFrom += theAt;
    theOld += theAt;
    size_t i = gCopyWide ? CopyComparingWide(theTo, theFrom, theOld, theCount, aFirst, aEnd) : 0;
    for (; i + kTrackedBlock <= theCount; i += kTrackedBlock)
    {
        const HalfBlock* aNew = reinterpret_cast<const HalfBlock*>(theFrom + i);
        const HalfBlock* aOld = reinterpret_cast<const HalfBlock*>(theOld + i);
        HalfBlock aLow = aNew[0], aHigh = aNew[1];
        HalfBlock aDifference = (aLow ^ aOld[0]) | (aHigh ^ aOld[1]);
        bool aDiffers = (aDifference[0] | aDifference[1]) != 0;
        if (aDiffers || !aOverOld)
        {
            HalfBlock* aTo = reinterpret_cast<HalfBlock*>(theTo + i);
            aTo[0] = aLow;
            aTo[1] = aHigh;
        }
        if (aDiffers)
        {
            aFirst = std::min(aFirst, i);
            aEnd = i + kTrackedBlock;
        }
    }
    if (i < theCount)
    {
        if (std::memcmp(theOld + i, theFrom + i, theCount - i) != 0)
        {
            aFirst = std::min(aFirst, i);
            aEnd = theCount;
        }
        std::memcpy(theTo + i, theFrom + i, theCount - i);
    }
    if (aFirst < aEnd)
    {
        theFirst = std::min(theFirst, theAt + aFirst);
        theEnd = theAt + aEnd;
    }
}

// A copy over what a surface holds (a window's whole frame into the
// primary) is mostly the same as that: the library compare, the fastest
// read, passes it a part at a time, and only the parts that differ go
// through the copying compare. A copy written whole gains nothing by it.
const size_t kComparedPart = 1024;

// Copies theCount bytes of theFrom to theTo and gives the bytes [theFirst,
// theEnd), to whole blocks of kTrackedBlock, outside which theFrom equals
// theOld (theFirst >= theEnd when all are). theOld may be theTo itself.
void CopyComparing(unsigned char* theTo, const unsigned char* theFrom, const unsigned char* theOld,
                   size_t theCount, size_t& theFirst, size_t& theEnd)
{
    theFirst = theCount;
    theEnd = 0;
    if (theOld != theTo)
    {
        CopyComparingSpan(theTo, theFrom, theOld, 0, theCount, theFirst, theEnd);
        return;
    }
    for (size_t aAt = 0; aAt < theCount; aAt += kComparedPart)
    {
        size_t aCount = std::min(kComparedPart, theCount - aAt);
        if (std::memcmp(theOld + aAt, theFrom + aAt, aCount) != 0)
            CopyComparingSpan(theTo, theFrom, theOld, aAt, aCount, theFirst, theEnd);
    }
}
} // namespace

void SurfaceObject::CopyTracked(int y, size_t theAt, const unsigned char* theFrom, size_t theCount)
{
    unsigned char* aRow = Row(y) + theAt;
    size_t aBytes = static_cast<size_t>(BytesPerPixel());
    size_t aFirst = 0, aEnd = 0;
    // the columns of the bytes [aFirst, aEnd) of the copy
    auto MarkBytes = [&]() {
        if (aFirst < aEnd)
            MarkChanged(y, static_cast<int>((theAt + aFirst) / aBytes),
                        static_cast<int>((theAt + aEnd + aBytes - 1) / aBytes));
    };
    if (mFrontOf == nullptr)
    {
        // what the copy changes now differs from the picture shown
        CopyComparing(aRow, theFrom, aRow, theCount, aFirst, aEnd);
        MarkBytes();
        return;
    }
    // A back buffer: the primary shows the picture shown wherever its own
    // record does not say otherwise, so the new row is compared with the
    // primary's. The new record: that, the old record beside the copied
    // columns, and where the primary changed since it was shown.
    CopyComparing(aRow, theFrom, mFrontOf->Row(y) + theAt, theCount, aFirst, aEnd);
    size_t aY = static_cast<size_t>(y);
    int aOldFrom = mChangedFrom[aY], aOldTo = mChangedTo[aY];
    mChangedFrom[aY] = mWidth;
    mChangedTo[aY] = 0;
    int aCopiedFrom = static_cast<int>(theAt / aBytes), aCopiedTo = static_cast<int>((theAt + theCount) / aBytes);
    MarkChanged(y, aOldFrom, std::min(aOldTo, aCopiedFrom));
    MarkChanged(y, std::max(aOldFrom, aCopiedTo), aOldTo);
    MarkChanged(y, mFrontOf->mChangedFrom[aY], mFrontOf->mChangedTo[aY]);
    MarkBytes();
}

HRESULT SurfaceObject::Blt(LPRECT destRect, IDirectDrawSurface* source, LPRECT sourceRect, DWORD flags,
                           LPDDBLTFX effects)
{
    return BltFrom(destRect, source != nullptr ? From(source) : nullptr, sourceRect, flags, effects);
}

HRESULT SurfaceObject::Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect, DWORD flags,
                           LPDDBLTFX effects)
{
    return BltFrom(destRect, source != nullptr ? From(source) : nullptr, sourceRect, flags, effects);
}

HRESULT SurfaceObject::BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, LPRECT sourceRect, DWORD flags)
{
    return BltFast(x, y, source != nullptr ? static_cast<IDirectDrawSurface7*>(From(source)) : nullptr,
                   sourceRect, flags);
}

HRESULT SurfaceObject::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, LPRECT sourceRect, DWORD flags)
{
    if (source == nullptr)
        return DDERR_INVALIDPARAMS;
    SurfaceObject* aSource = From(source);
    RECT aSourceRect = sourceRect != nullptr ? *sourceRect : RECT{0, 0, aSource->mWidth, aSource->mHeight};
    RECT aDest = {static_cast<LONG>(x), static_cast<LONG>(y),
                  static_cast<LONG>(x) + (aSourceRect.right - aSourceRect.left),
                  static_cast<LONG>(y) + (aSourceRect.bottom - aSourceRect.top)};
    // BltFast never clips: the clipper is ignored, so the rectangle must fit
    ClipperObject* aClipper = mClipper;
    mClipper = nullptr;
    HRESULT aResult = BltFrom(&aDest, aSource, &aSourceRect,
                              (flags & DDBLTFAST_SRCCOLORKEY) ? DDBLT_KEYSRC : 0, nullptr);
    mClipper = aClipper;
    return aResult;
}

HRESULT SurfaceObject::BltFrom(RECT* theDest, SurfaceObject* theSource, RECT* theSourceRect, DWORD theFlags,
                               const DDBLTFX* theEffects)
{
    if (SurfacesLost())
        return DDERR_SURFACELOST;
    HRESULT aFailure = InjectedFailure("Blt");
    if (aFailure != DD_OK)
        return aFailure;
    bool aWrote = false;
    bool aTracked = false;
    {
        std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
        if (mLocked || mDCOut || (theSource != nullptr && (theSource->mLocked || theSource->mDCOut)))
            return DDERR_SURFACEBUSY;
        RECT aDest = theDest != nullptr ? *theDest : RECT{0, 0, mWidth, mHeight};
        if (aDest.left >= aDest.right || aDest.top >= aDest.bottom)
            return DDERR_INVALIDRECT;
        // the drawing area: the window's part of the surface with a clipper,
        // else the rectangle itself, which must lie inside
        RECT aClip = {0, 0, mWidth, mHeight};
        if (mClipper != nullptr)
        {
            RECT aWindow;
            if (mOwner->WindowClip(aWindow, mClipper))
            {
                aClip.left = std::max(aClip.left, aWindow.left);
                aClip.top = std::max(aClip.top, aWindow.top);
                aClip.right = std::min(aClip.right, aWindow.right);
                aClip.bottom = std::min(aClip.bottom, aWindow.bottom);
            }
        }
        else if (!Inside(aDest, mWidth, mHeight))
            return DDERR_INVALIDRECT;
        RECT aDraw = {std::max(aDest.left, aClip.left), std::max(aDest.top, aClip.top),
                      std::min(aDest.right, aClip.right), std::min(aDest.bottom, aClip.bottom)};
        int aBytes = BytesPerPixel();
        if (theFlags & DDBLT_COLORFILL)
        {
            if (theEffects == nullptr)
                return DDERR_INVALIDPARAMS;
            for (int y = aDraw.top; y < aDraw.bottom; ++y)
                for (int x = aDraw.left; x < aDraw.right; ++x)
                    WritePixel(Row(y) + static_cast<size_t>(x) * aBytes, aBytes, theEffects->dwFillColor);
            aWrote = aDraw.left < aDraw.right && aDraw.top < aDraw.bottom;
        }
        else
        {
            if (theSource == nullptr)
                return DDERR_INVALIDPARAMS;
            RECT aSource = theSourceRect != nullptr ? *theSourceRect
                                                     : RECT{0, 0, theSource->mWidth, theSource->mHeight};
            if (!Inside(aSource, theSource->mWidth, theSource->mHeight))
                return DDERR_INVALIDRECT;
            if (theSource->mLayout.mBitsPerPixel != mLayout.mBitsPerPixel)
                return DDERR_INVALIDPIXELFORMAT;
            bool aKeyed = (theFlags & DDBLT_KEYSRC) && theSource->mHasSourceKey;
            DWORD aMask = PixelMask(mLayout);
            DWORD aLow = theSource->mSourceKey.dwColorSpaceLowValue & aMask;
            DWORD aHigh = theSource->mSourceKey.dwColorSpaceHighValue & aMask;
            int aDestWidth = aDest.right - aDest.left;
            int aDestHeight = aDest.bottom - aDest.top;
            int aSourceWidth = aSource.right - aSource.left;
            int aSourceHeight = aSource.bottom - aSource.top;
            // a copy of the source rows keeps a blit within one surface right
            std::vector<unsigned char> aCopy;
            const unsigned char* aFrom = theSource->mPixels.data();
            if (theSource == this)
            {
                aCopy = mPixels;
                aFrom = aCopy.data();
            }
            // the source column of every drawn column, worked out once
            bool aUnscaled = aDestWidth == aSourceWidth;
            std::vector<size_t> aColumns;
            if (!aUnscaled || aKeyed)
            {
                for (int x = aDraw.left; x < aDraw.right; ++x)
                    aColumns.push_back(
                        static_cast<size_t>(aSource.left + static_cast<int>(static_cast<int64_t>(x - aDest.left) *
                                                                            aSourceWidth / aDestWidth)) *
                        aBytes);
            }
            // A plain copy into the primary or its back buffer whose changes
            // are known keeps track of them, so that showing it converts
            // only those. A back buffer keeps track while the primary does,
            // and one copied over whole learns its record afresh.
            bool aPlain = theSource != this && aColumns.empty();
            if (IsPrimary())
                aTracked = aPlain && ChangesKnown();
            else if (mFrontOf != nullptr && aPlain && mFrontOf->ChangesKnown() && mFrontOf->mHeight == mHeight &&
                     mFrontOf->mWidth == mWidth)
            {
                aTracked = ChangesKnown();
                if (!aTracked && aDraw.left == 0 && aDraw.top == 0 && aDraw.right == mWidth && aDraw.bottom == mHeight)
                {
                    // anywhere it may differ from the picture shown
                    mChangedFrom.assign(static_cast<size_t>(mHeight), 0);
                    mChangedTo.assign(static_cast<size_t>(mHeight), mWidth);
                    mChangesKnownAt = mWrites;
                    aTracked = true;
                }
            }
            for (int y = aDraw.top; y < aDraw.bottom; ++y)
            {
                int aSourceY = aSource.top +
                               static_cast<int>(static_cast<int64_t>(y - aDest.top) * aSourceHeight / aDestHeight);
                const unsigned char* aSourceRow = aFrom + static_cast<size_t>(aSourceY) * theSource->mPitch;
                unsigned char* aDestRow = Row(y) + static_cast<size_t>(aDraw.left) * aBytes;
                if (aColumns.empty())
                {
                    const unsigned char* aSourcePixels =
                        aSourceRow + static_cast<size_t>(aSource.left + aDraw.left - aDest.left) * aBytes;
                    size_t aCount = static_cast<size_t>(std::max(aDraw.right - aDraw.left, 0)) * aBytes;
                    if (aTracked)
                        CopyTracked(y, static_cast<size_t>(aDraw.left) * aBytes, aSourcePixels, aCount);
                    else if (aCount > 0)
                        std::memmove(aDestRow, aSourcePixels, aCount);
                    continue;
                }
                for (size_t i = 0; i < aColumns.size(); ++i)
                {
                    const unsigned char* aPixel = aSourceRow + aColumns[i];
                    if (aKeyed)
                    {
                        DWORD aColor = ReadPixel(aPixel, aBytes) & aMask;
                        if (aColor >= aLow && aColor <= aHigh)
                            continue;
                    }
                    std::memcpy(aDestRow + i * aBytes, aPixel, aBytes);
                }
            }
            aWrote = aDraw.left < aDraw.right && aDraw.top < aDraw.bottom;
        }
    }
    if (aWrote)
        AfterWrite(aTracked);
    return DD_OK;
}

HRESULT SurfaceObject::Flip(IDirectDrawSurface* target, DWORD flags)
{
    (void)target;
    (void)flags;
    return DoFlip();
}

HRESULT SurfaceObject::Flip(IDirectDrawSurface7* target, DWORD flags)
{
    (void)target;
    (void)flags;
    return DoFlip();
}

HRESULT SurfaceObject::DoFlip()
{
    if (SurfacesLost())
        return DDERR_SURFACELOST;
    HRESULT aFailure = InjectedFailure("Flip");
    if (aFailure != DD_OK)
        return aFailure;
    // a flip shows at the display's next refresh, one flip a refresh
    if (IsPrimary() && mBackBuffer != nullptr)
        mOwner->WaitForShownFlip();
    {
        std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
        if (!IsPrimary() || mBackBuffer == nullptr)
            return DDERR_NOTFLIPPABLE;
        if (mLocked || mDCOut || mBackBuffer->mLocked || mBackBuffer->mDCOut)
            return DDERR_SURFACEBUSY;
        // the records of what differs from the picture shown go with the
        // pixels
        bool aFrontKnown = ChangesKnown();
        bool aBackKnown = mBackBuffer->ChangesKnown();
        mPixels.swap(mBackBuffer->mPixels);
        mChangedFrom.swap(mBackBuffer->mChangedFrom);
        mChangedTo.swap(mBackBuffer->mChangedTo);
        ++mBackBuffer->mWrites;
        mBackBuffer->mChangesKnownAt = aFrontKnown ? mBackBuffer->mWrites : UINT64_MAX;
        mChangesKnownAt = aBackKnown ? mWrites : UINT64_MAX;
    }
    AfterWrite(true);
    return DD_OK;
}

HRESULT SurfaceObject::GetAttachedSurface(LPDDSCAPS caps, IDirectDrawSurface** out)
{
    if (caps == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = InjectedFailure("GetAttachedSurface");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    if (!(caps->dwCaps & DDSCAPS_BACKBUFFER) || mBackBuffer == nullptr)
    {
        *out = nullptr;
        return DDERR_NOTFOUND;
    }
    mBackBuffer->AddRef();
    *out = static_cast<IDirectDrawSurface*>(mBackBuffer);
    return DD_OK;
}

HRESULT SurfaceObject::GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface7** out)
{
    if (caps == nullptr || out == nullptr)
        return DDERR_INVALIDPARAMS;
    DDSCAPS aCaps = {caps->dwCaps};
    IDirectDrawSurface* aFound = nullptr;
    HRESULT aResult = GetAttachedSurface(&aCaps, &aFound);
    *out = aFound != nullptr ? static_cast<IDirectDrawSurface7*>(From(aFound)) : nullptr;
    return aResult;
}

HRESULT SurfaceObject::SetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (!(flags & DDCKEY_SRCBLT))
        return DDERR_UNSUPPORTED;
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    mHasSourceKey = key != nullptr;
    if (key != nullptr)
        mSourceKey = *key;
    return DD_OK;
}

HRESULT SurfaceObject::GetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (key == nullptr || !(flags & DDCKEY_SRCBLT))
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    if (!mHasSourceKey)
        return DDERR_NOCOLORKEY;
    *key = mSourceKey;
    return DD_OK;
}

HRESULT SurfaceObject::SetClipper(IDirectDrawClipper* clipper)
{
    HRESULT aFailure = InjectedFailure("SetClipper");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    if (clipper != nullptr)
        clipper->AddRef();
    if (mClipper != nullptr)
        mClipper->Release();
    mClipper = static_cast<ClipperObject*>(clipper);
    return DD_OK;
}

HRESULT SurfaceObject::SetPalette(IDirectDrawPalette* palette)
{
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    if (palette != nullptr)
        palette->AddRef();
    if (mPalette != nullptr)
        mPalette->Release();
    mPalette = static_cast<PaletteObject*>(palette);
    return DD_OK;
}

HRESULT SurfaceObject::GetDC(HDC* dc)
{
    if (dc == nullptr)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
    if (mLocked)
        return DDERR_SURFACEBUSY;
    if (mDCOut)
        return DDERR_DCALREADYCREATED;
    if (mDC == nullptr)
    {
        mDC = new DeviceContextTarget;
        std::lock_guard<std::mutex> aDCGuard(gDCLock);
        gDCs.insert(mDC);
    }
    mDC->mBits = mPixels.data();
    mDC->mPitch = mPitch;
    mDC->mWidth = mWidth;
    mDC->mHeight = mHeight;
    mDC->mBitsPerPixel = mLayout.mBitsPerPixel;
    mDC->mRedMask = mLayout.mRedMask;
    mDC->mGreenMask = mLayout.mGreenMask;
    mDC->mBlueMask = mLayout.mBlueMask;
    mDCOut = true;
    *dc = reinterpret_cast<HDC>(mDC);
    return DD_OK;
}

HRESULT SurfaceObject::ReleaseDC(HDC dc)
{
    {
        std::lock_guard<std::recursive_mutex> aGuard(mOwner->mLock);
        if (!mDCOut || reinterpret_cast<DeviceContextTarget*>(dc) != mDC)
            return DDERR_NODC;
        mDCOut = false;
    }
    AfterWrite();
    return DD_OK;
}

HRESULT SurfaceObject::IsLost()
{
    return SurfacesLost() ? DDERR_SURFACELOST : DD_OK;
}

HRESULT SurfaceObject::Restore()
{
    return DD_OK;
}
}
