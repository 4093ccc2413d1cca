// The objects behind the DirectDraw stand-in's interfaces, shared by its
// files: the DirectDraw object, surfaces in memory, clippers and palettes,
// and the presenter that shows the primary surface in the SDL window.
#pragma once

#include <ddraw.h>

#include "ddraw/DDrawHost.h"

#include <atomic>
#include <cstdint>
#include <chrono>
#include <mutex>
#include <vector>

struct SDL_Window;

namespace DDrawHost
{
struct PixelLayout
{
    int mBitsPerPixel = 32;
    DWORD mRedMask = 0;
    DWORD mGreenMask = 0;
    DWORD mBlueMask = 0;
    bool mPalette = false;
};

class DirectDrawObject;

class ClipperObject final : public IDirectDrawClipper
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE SetHWnd(DWORD flags, HWND window) override;
    HRESULT STDMETHODCALLTYPE GetHWnd(HWND* window) override;

    std::atomic<ULONG> mRefs{1};
    HWND mWindow = nullptr;
};

class PaletteObject final : public IDirectDrawPalette
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;
    HRESULT STDMETHODCALLTYPE SetEntries(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;

    std::atomic<ULONG> mRefs{1};
    PALETTEENTRY mEntries[256] = {};
};

class SurfaceObject final : public IDirectDrawSurface, public IDirectDrawSurface7
{
public:
    SurfaceObject(DirectDrawObject* theOwner, int theWidth, int theHeight, const PixelLayout& theLayout,
                  DWORD theCaps);
    ~SurfaceObject();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, IDirectDrawSurface* source, LPRECT sourceRect, DWORD flags,
                                  LPDDBLTFX effects) override;
    HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect, DWORD flags,
                                  LPDDBLTFX effects) override;
    HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, IDirectDrawSurface* source, LPRECT sourceRect,
                                      DWORD flags) override;
    HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, LPRECT sourceRect,
                                      DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Flip(IDirectDrawSurface* target, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Flip(IDirectDrawSurface7* target, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS caps, IDirectDrawSurface** out) override;
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface7** out) override;
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override;
    HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) override;
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC desc) override;
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT STDMETHODCALLTYPE IsLost() override;
    HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
    HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override;
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override;
    HRESULT STDMETHODCALLTYPE Restore() override;
    HRESULT STDMETHODCALLTYPE SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT STDMETHODCALLTYPE SetPalette(IDirectDrawPalette* palette) override;
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID pointer) override;
    HRESULT STDMETHODCALLTYPE Unlock(LPRECT rect) override;

    static SurfaceObject* From(IDirectDrawSurface* theSurface) { return static_cast<SurfaceObject*>(theSurface); }
    static SurfaceObject* From(IDirectDrawSurface7* theSurface)
    {
        return static_cast<SurfaceObject*>(theSurface);
    }

    int BytesPerPixel() const { return (mLayout.mBitsPerPixel + 7) / 8; }
    unsigned char* Row(int y) { return mPixels.data() + static_cast<size_t>(y) * mPitch; }
    bool IsPrimary() const { return (mCaps & DDSCAPS_PRIMARYSURFACE) != 0; }
    // The primary's chain: whichever of it and its back buffer is shown.
    void FillDescription(DDSURFACEDESC2& theDesc) const;

    std::atomic<ULONG> mRefs{1};
    DirectDrawObject* mOwner;
    int mWidth;
    int mHeight;
    int mPitch;
    PixelLayout mLayout;
    DWORD mCaps;
    std::vector<unsigned char> mPixels;
    bool mLocked = false;
    bool mLockedToRead = false; // the lock promised not to write
    bool mDCOut = false;
    bool mHasSourceKey = false;
    DDCOLORKEY mSourceKey = {0, 0};
    ClipperObject* mClipper = nullptr;
    PaletteObject* mPalette = nullptr;
    SurfaceObject* mBackBuffer = nullptr; // owned by a flipping primary
    SurfaceObject* mFrontOf = nullptr;    // a back buffer's primary
    DeviceContextTarget* mDC = nullptr;
    // Counts the writes to the pixels: what is worked out from them holds
    // while the count stays.
    uint64_t mWrites = 0;
    // The 3D device's summary of the clear texels (see D3DDeviceWide.cpp),
    // made at mClearMadeAt writes; mClearSeenAt is the count at the last
    // draw that found none.
    std::vector<uint32_t> mClearSums;
    uint64_t mClearMadeAt = UINT64_MAX;
    uint64_t mClearSeenAt = UINT64_MAX;
    // Where a surface of the primary's chain differs from what the primary
    // was when last shown (at most): per row the columns [mChangedFrom,
    // mChangedTo), known while mChangesKnownAt equals mWrites (only plain
    // copies keep track; any other write makes them unknown). A flip
    // exchanges the records with the pixels.
    std::vector<int> mChangedFrom;
    std::vector<int> mChangedTo;
    uint64_t mChangesKnownAt = UINT64_MAX;
    bool ChangesKnown() const { return mChangesKnownAt == mWrites; }
    // The primary was shown as it is now: nothing has changed since, and the
    // back buffer differs from it at most where it differed from the last
    // shown or where the primary did.
    void ForgetChanges();

private:
    HRESULT BltFrom(RECT* theDest, SurfaceObject* theSource, RECT* theSourceRect, DWORD theFlags,
                    const DDBLTFX* theEffects);
    HRESULT LockInto(LPRECT theRect, DDSURFACEDESC2& theDesc, DWORD theFlags);
    HRESULT DoFlip();
    // theTracked: the write widened the changed columns itself.
    void AfterWrite(bool theTracked = false);
    // Copies theCount bytes of theFrom over row y from byte theAt on and
    // marks as changed what now differs from the picture shown, in one pass
    // that compares as it copies.
    void CopyTracked(int y, size_t theAt, const unsigned char* theFrom, size_t theCount);
    // Widens row y's changed columns to take in [theLeft, theRight).
    void MarkChanged(int y, int theLeft, int theRight);
    void ClearChanges();
};

class DirectDrawObject final : public IDirectDraw, public IDirectDraw7
{
public:
    DirectDrawObject();
    ~DirectDrawObject();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, IDirectDrawClipper** out, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries, IDirectDrawPalette** out,
                                            IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface** out,
                                            IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC2 desc, IDirectDrawSurface7** out,
                                            IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE FlipToGDISurface() override;
    HRESULT STDMETHODCALLTYPE GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) override;
    HRESULT STDMETHODCALLTYPE GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency) override;
    HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) override;
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override;
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                             DWORD flags) override;
    HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event) override;

    HRESULT MakeSurface(const DDSURFACEDESC2& theDesc, SurfaceObject** theOut);
    // Called by the primary after every change of what it shows.
    void PrimaryChanged(SurfaceObject* thePrimary);
    // The screen rectangle a blit to the primary is clipped to.
    bool WindowClip(RECT& theClip, ClipperObject* theClipper) const;
    PixelLayout DisplayLayout() const;

    std::atomic<ULONG> mRefs{1};
    std::recursive_mutex mLock;
    Settings mSettings;
    HWND mWindow = nullptr;
    DWORD mCooperativeFlags = 0;
    bool mModeSet = false;
    int mModeWidth = 0;
    int mModeHeight = 0;
    int mModeBits = 0;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    SurfaceObject* mPrimary = nullptr; // not owned
    DWORD mVideoMemoryUsed = 0;
    DWORD mBeamLine = 0;
    DWORD mMainThread = 0;
    // When the last flip shows: the next one waits for it.
    std::chrono::steady_clock::time_point mFlipShown;

    // Sleeps until the display's next refresh at the rate it reports (real
    // time; under the virtual clock it returns at once, so runs stay
    // repeatable), or until the last flip shows.
    void WaitForNextRefresh();
    void WaitForShownFlip();
};

// Where the primary's pixels show in the window: the part of the primary
// shown (the window's part of the desktop when windowed, the whole display
// mode in full screen), scaled with its aspect kept into mShown of an
// output mOutWidth x mOutHeight (the window's client size), black bars
// around it.
struct FrameMapping
{
    RECT mSource = {0, 0, 0, 0};
    RECT mShown = {0, 0, 0, 0};
    int mOutWidth = 0;
    int mOutHeight = 0;

    // A window client pixel to the pixel of the primary shown there.
    POINT ToSource(POINT theWindow) const;
};

// The mapping of the primary's frame into the window that shows it (and
// that window's SDL window, when it has one); false when nothing shows.
bool MapFrame(DirectDrawObject* theOwner, SurfaceObject* thePrimary, FrameMapping& theMapping,
              SDL_Window** theSdlWindow);

// Pushes the visible part of the primary to the window (main thread) or
// notes that it changed (any other thread).
void PresentPrimary(DirectDrawObject* theOwner, SurfaceObject* thePrimary);
// Frames go straight to the window again until they are read (Reset).
void StopKeepingFrames();

PixelLayout LayoutOfDesktop(const Settings& theSettings);
PixelLayout LayoutOfDepth(const Settings& theSettings, int theBitsPerPixel);
bool ValidDescSize(DWORD theSize, bool extended);
}
