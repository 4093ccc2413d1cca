// Covers: the built-in module "ddraw.dll" with DirectDrawCreate and
// DirectDrawCreateEx; IDirectDraw/IDirectDraw7: cooperative level, display
// modes (any size, 8 to 32 bits, shown scaled in the desktop-sized window),
// surface, clipper and palette creation, monitor frequency, a scan line
// that advances on every poll, vertical-blank waits until the next refresh
// at the reported rate (at once under the virtual clock),
// video memory accounting and the device identifier; QueryInterface for
// IDirectDraw, IDirectDraw7 and IDirect3D7 (D3DObject.cpp); the stand-in's
// settings and injected failures.
// Leaves out: mode enumeration, capabilities queries, gamma, multiple
// monitors, aggregation.
#include "DDrawObjects.h"
#include "D3DObjects.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "ddraw/DDrawHost.h"
#include "win32/HostModules.h"

namespace DDrawHost
{
namespace
{
std::mutex gSettingsLock;
Settings gSettings;
struct Injection
{
    HRESULT mResult;
    int mSkip;
};
std::multimap<std::string, Injection> gInjections;
std::atomic<bool> gSurfacesLost{false};

DWORD ThreadNumber()
{
    return static_cast<DWORD>(std::hash<std::thread::id>()(std::this_thread::get_id()));
}

HRESULT WINAPI HostDirectDrawCreate(GUID* driver, LPDIRECTDRAW* out, IUnknown* outer)
{
    (void)driver;
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    HRESULT aFailure = InjectedFailure("DirectDrawCreate");
    if (aFailure != DD_OK)
        return aFailure;
    *out = static_cast<IDirectDraw*>(new DirectDrawObject);
    return DD_OK;
}

HRESULT WINAPI HostDirectDrawCreateEx(GUID* driver, LPVOID* out, REFIID iid, IUnknown* outer)
{
    (void)driver;
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    if (!IsEqualIID(iid, IID_IDirectDraw7))
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = InjectedFailure("DirectDrawCreateEx");
    if (aFailure != DD_OK)
        return aFailure;
    *out = static_cast<IDirectDraw7*>(new DirectDrawObject);
    return DD_OK;
}

const Win32Host::ModuleExport kBothExports[] = {
    {"DirectDrawCreate", Win32Host::AsExport(&HostDirectDrawCreate)},
    {"DirectDrawCreateEx", Win32Host::AsExport(&HostDirectDrawCreateEx)},
};

void RegisterModule(bool withCreate, bool withCreateEx)
{
    if (withCreate && withCreateEx)
        Win32Host::RegisterBuiltinModule("ddraw.dll", kBothExports, 2);
    else if (withCreate)
        Win32Host::RegisterBuiltinModule("ddraw.dll", kBothExports, 1);
    else if (withCreateEx)
        Win32Host::RegisterBuiltinModule("ddraw.dll", kBothExports + 1, 1);
    else
        Win32Host::RegisterBuiltinModule("ddraw.dll", kBothExports, 0);
}

bool RegisterAtStart()
{
    RegisterModule(true, true);
    return true;
}

// a mask of theBits bits whose lowest bit is theShift
DWORD Mask(int theBits, int theShift)
{
    return ((1u << theBits) - 1) << theShift;
}
}

extern const bool gModuleRegistered = RegisterAtStart();

void Configure(const Settings& theSettings)
{
    std::lock_guard<std::mutex> aGuard(gSettingsLock);
    bool aExportsChanged =
        theSettings.mHasCreate != gSettings.mHasCreate || theSettings.mHasCreateEx != gSettings.mHasCreateEx;
    gSettings = theSettings;
    if (aExportsChanged)
        RegisterModule(gSettings.mHasCreate, gSettings.mHasCreateEx);
}

const Settings& CurrentSettings()
{
    return gSettings;
}

void Reset()
{
    Configure(Settings());
    std::lock_guard<std::mutex> aGuard(gSettingsLock);
    gInjections.clear();
    gSurfacesLost = false;
    StopKeepingFrames();
}

void FailCall(const std::string& theMethod, HRESULT theResult, int theSkip)
{
    std::lock_guard<std::mutex> aGuard(gSettingsLock);
    gInjections.insert({theMethod, {theResult, theSkip}});
}

HRESULT InjectedFailure(const char* theMethod)
{
    std::lock_guard<std::mutex> aGuard(gSettingsLock);
    auto aFound = gInjections.find(theMethod);
    if (aFound == gInjections.end())
        return DD_OK;
    if (aFound->second.mSkip > 0)
    {
        --aFound->second.mSkip;
        return DD_OK;
    }
    HRESULT aResult = aFound->second.mResult;
    gInjections.erase(aFound);
    return aResult;
}

void SetSurfacesLost(bool lost)
{
    gSurfacesLost = lost;
}

bool SurfacesLost()
{
    return gSurfacesLost;
}

PixelLayout LayoutOfDepth(const Settings& theSettings, int theBitsPerPixel)
{
    PixelLayout aLayout;
    aLayout.mBitsPerPixel = theBitsPerPixel;
    int aRed = 8, aGreen = 8, aBlue = 8;
    if (theBitsPerPixel == 16)
    {
        aRed = 5;
        aBlue = 5;
        aGreen = theSettings.mDesktopFormat == DESKTOP_16_555 ? 5 : 6;
    }
    else if (theBitsPerPixel == 8)
    {
        aLayout.mPalette = true;
        return aLayout;
    }
    if (theSettings.mBlueHigh)
    {
        aLayout.mRedMask = Mask(aRed, 0);
        aLayout.mGreenMask = Mask(aGreen, aRed);
        aLayout.mBlueMask = Mask(aBlue, aRed + aGreen);
    }
    else
    {
        aLayout.mBlueMask = Mask(aBlue, 0);
        aLayout.mGreenMask = Mask(aGreen, aBlue);
        aLayout.mRedMask = Mask(aRed, aBlue + aGreen);
    }
    return aLayout;
}

PixelLayout LayoutOfDesktop(const Settings& theSettings)
{
    switch (theSettings.mDesktopFormat)
    {
    case DESKTOP_16_565:
    case DESKTOP_16_555: return LayoutOfDepth(theSettings, 16);
    case DESKTOP_24: return LayoutOfDepth(theSettings, 24);
    case DESKTOP_8: return LayoutOfDepth(theSettings, 8);
    default: return LayoutOfDepth(theSettings, 32);
    }
}

HRESULT ClipperObject::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown))
        return E_NOINTERFACE;
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}

ULONG ClipperObject::AddRef()
{
    return ++mRefs;
}

ULONG ClipperObject::Release()
{
    ULONG aLeft = --mRefs;
    if (aLeft == 0)
        delete this;
    return aLeft;
}

HRESULT ClipperObject::SetHWnd(DWORD flags, HWND window)
{
    (void)flags;
    HRESULT aFailure = InjectedFailure("SetHWnd");
    if (aFailure != DD_OK)
        return aFailure;
    mWindow = window;
    return DD_OK;
}

HRESULT ClipperObject::GetHWnd(HWND* window)
{
    if (window == nullptr)
        return DDERR_INVALIDPARAMS;
    *window = mWindow;
    return DD_OK;
}

HRESULT PaletteObject::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown))
        return E_NOINTERFACE;
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
}

ULONG PaletteObject::AddRef()
{
    return ++mRefs;
}

ULONG PaletteObject::Release()
{
    ULONG aLeft = --mRefs;
    if (aLeft == 0)
        delete this;
    return aLeft;
}

HRESULT PaletteObject::GetEntries(DWORD, DWORD base, DWORD count, LPPALETTEENTRY entries)
{
    if (entries == nullptr || base > 256 || count > 256 - base)
        return DDERR_INVALIDPARAMS;
    std::memcpy(entries, mEntries + base, count * sizeof(PALETTEENTRY));
    return DD_OK;
}

HRESULT PaletteObject::SetEntries(DWORD, DWORD base, DWORD count, LPPALETTEENTRY entries)
{
    if (entries == nullptr || base > 256 || count > 256 - base)
        return DDERR_INVALIDPARAMS;
    std::memcpy(mEntries + base, entries, count * sizeof(PALETTEENTRY));
    return DD_OK;
}

DirectDrawObject::DirectDrawObject()
{
    {
        std::lock_guard<std::mutex> aGuard(gSettingsLock);
        mSettings = gSettings;
    }
    mDesktopWidth = GetSystemMetrics(SM_CXSCREEN);
    mDesktopHeight = GetSystemMetrics(SM_CYSCREEN);
    mMainThread = ThreadNumber();
}

DirectDrawObject::~DirectDrawObject() = default;

HRESULT DirectDrawObject::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    HRESULT aFailure = InjectedFailure("QueryInterface");
    if (aFailure != DD_OK)
        return aFailure;
    if (IsEqualIID(iid, IID_IDirectDraw) || IsEqualIID(iid, IID_IUnknown))
        *out = static_cast<IDirectDraw*>(this);
    else if (IsEqualIID(iid, IID_IDirectDraw7))
        *out = static_cast<IDirectDraw7*>(this);
    else if (IsEqualIID(iid, IID_IDirect3D7))
    {
        // a new Direct3D object holding its own reference to this one
        *out = static_cast<IDirect3D7*>(new D3DHost::Direct3DObject(this));
        return S_OK;
    }
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG DirectDrawObject::AddRef()
{
    return ++mRefs;
}

ULONG DirectDrawObject::Release()
{
    ULONG aLeft = --mRefs;
    if (aLeft == 0)
        delete this;
    return aLeft;
}

PixelLayout DirectDrawObject::DisplayLayout() const
{
    return mModeSet ? LayoutOfDepth(mSettings, mModeBits) : LayoutOfDesktop(mSettings);
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags)
{
    HRESULT aFailure = InjectedFailure("SetCooperativeLevel");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mLock);
    bool aExclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    if (aExclusive != ((flags & DDSCL_FULLSCREEN) != 0))
        return DDERR_INVALIDPARAMS;
    if (aExclusive && window == nullptr)
        return DDERR_INVALIDPARAMS;
    if (!aExclusive && !(flags & DDSCL_NORMAL))
        return DDERR_INVALIDPARAMS;
    mWindow = window;
    mCooperativeFlags = flags;
    if (!aExclusive)
        mModeSet = false;
    return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel)
{
    HRESULT aFailure = InjectedFailure("SetDisplayMode");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mLock);
    if (!(mCooperativeFlags & DDSCL_EXCLUSIVE))
        return DDERR_NOEXCLUSIVEMODE;
    if (width == 0 || height == 0 || width > 8192 || height > 8192)
        return DDERR_INVALIDMODE;
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return DDERR_INVALIDMODE;
    mModeSet = true;
    mModeWidth = static_cast<int>(width);
    mModeHeight = static_cast<int>(height);
    mModeBits = static_cast<int>(bitsPerPixel);
    return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD, DWORD)
{
    return SetDisplayMode(width, height, bitsPerPixel);
}

HRESULT DirectDrawObject::RestoreDisplayMode()
{
    std::lock_guard<std::recursive_mutex> aGuard(mLock);
    mModeSet = false;
    return DD_OK;
}

HRESULT DirectDrawObject::FlipToGDISurface()
{
    return DD_OK;
}

HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface** out, IUnknown* outer)
{
    if (out == nullptr || desc == nullptr || !ValidDescSize(desc->dwSize, false))
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    DDSURFACEDESC2 aFull;
    std::memset(&aFull, 0, sizeof aFull);
    aFull.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    aFull.dwFlags = desc->dwFlags;
    aFull.dwWidth = desc->dwWidth;
    aFull.dwHeight = desc->dwHeight;
    aFull.dwBackBufferCount = desc->dwBackBufferCount;
    aFull.ddckCKSrcBlt = desc->ddckCKSrcBlt;
    aFull.ddpfPixelFormat = desc->ddpfPixelFormat;
    aFull.ddsCaps.dwCaps = desc->ddsCaps.dwCaps;
    SurfaceObject* aSurface = nullptr;
    HRESULT aResult = MakeSurface(aFull, &aSurface);
    if (aResult == DD_OK)
        *out = static_cast<IDirectDrawSurface*>(aSurface);
    return aResult;
}

HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC2 desc, IDirectDrawSurface7** out, IUnknown* outer)
{
    if (out == nullptr || desc == nullptr || !ValidDescSize(desc->dwSize, true))
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    SurfaceObject* aSurface = nullptr;
    HRESULT aResult = MakeSurface(*desc, &aSurface);
    if (aResult == DD_OK)
        *out = static_cast<IDirectDrawSurface7*>(aSurface);
    return aResult;
}

HRESULT DirectDrawObject::MakeSurface(const DDSURFACEDESC2& theDesc, SurfaceObject** theOut)
{
    HRESULT aFailure = InjectedFailure("CreateSurface");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mLock);
    DWORD aCaps = (theDesc.dwFlags & DDSD_CAPS) ? theDesc.ddsCaps.dwCaps : 0;
    if (aCaps & DDSCAPS_PRIMARYSURFACE)
    {
        if (mCooperativeFlags == 0)
            return DDERR_NOCOOPERATIVELEVELSET;
        if (mPrimary != nullptr)
            return DDERR_PRIMARYSURFACEALREADYEXISTS;
        bool aFlipping = (aCaps & DDSCAPS_FLIP) != 0;
        if (aFlipping && (!(mCooperativeFlags & DDSCL_EXCLUSIVE) || !(aCaps & DDSCAPS_COMPLEX) ||
                          !(theDesc.dwFlags & DDSD_BACKBUFFERCOUNT) || theDesc.dwBackBufferCount != 1))
            return DDERR_INVALIDCAPS;
        int aWidth = mModeSet ? mModeWidth : mDesktopWidth;
        int aHeight = mModeSet ? mModeHeight : mDesktopHeight;
        PixelLayout aLayout = DisplayLayout();
        auto* aPrimary =
            new SurfaceObject(this, aWidth, aHeight, aLayout, aCaps | DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER);
        if (aFlipping)
        {
            DWORD aBackCaps = (aCaps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER)) | DDSCAPS_BACKBUFFER;
            aPrimary->mBackBuffer = new SurfaceObject(this, aWidth, aHeight, aLayout, aBackCaps);
            aPrimary->mBackBuffer->mFrontOf = aPrimary;
        }
        mPrimary = aPrimary;
        *theOut = aPrimary;
        return DD_OK;
    }
    if ((theDesc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
    if (theDesc.dwWidth == 0 || theDesc.dwHeight == 0 || theDesc.dwWidth > 16384 || theDesc.dwHeight > 16384)
        return DDERR_INVALIDPARAMS;
    PixelLayout aLayout = DisplayLayout();
    if (theDesc.dwFlags & DDSD_PIXELFORMAT)
    {
        const DDPIXELFORMAT& aFormat = theDesc.ddpfPixelFormat;
        if (!(aFormat.dwFlags & DDPF_RGB) || (aFormat.dwRGBBitCount != 16 && aFormat.dwRGBBitCount != 32))
            return DDERR_INVALIDPIXELFORMAT;
        aLayout.mBitsPerPixel = static_cast<int>(aFormat.dwRGBBitCount);
        aLayout.mRedMask = aFormat.dwRBitMask;
        aLayout.mGreenMask = aFormat.dwGBitMask;
        aLayout.mBlueMask = aFormat.dwBBitMask;
        aLayout.mPalette = false;
    }
    if (!(aCaps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY)))
        aCaps |= DDSCAPS_VIDEOMEMORY;
    auto* aSurface = new SurfaceObject(this, static_cast<int>(theDesc.dwWidth), static_cast<int>(theDesc.dwHeight),
                                       aLayout, aCaps & ~DDSCAPS_VIDEOMEMORY);
    if (aCaps & DDSCAPS_VIDEOMEMORY)
    {
        DWORD aBytes = static_cast<DWORD>(aSurface->mPixels.size());
        if (aBytes > mSettings.mVideoMemory - mVideoMemoryUsed)
        {
            static_cast<IDirectDrawSurface*>(aSurface)->Release();
            return DDERR_OUTOFVIDEOMEMORY;
        }
        aSurface->mCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
        mVideoMemoryUsed += aBytes;
    }
    if (theDesc.dwFlags & DDSD_CKSRCBLT)
    {
        aSurface->mHasSourceKey = true;
        aSurface->mSourceKey = theDesc.ddckCKSrcBlt;
    }
    *theOut = aSurface;
    return DD_OK;
}

HRESULT DirectDrawObject::CreateClipper(DWORD flags, IDirectDrawClipper** out, IUnknown* outer)
{
    (void)flags;
    if (out == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    HRESULT aFailure = InjectedFailure("CreateClipper");
    if (aFailure != DD_OK)
        return aFailure;
    *out = new ClipperObject;
    return DD_OK;
}

HRESULT DirectDrawObject::CreatePalette(DWORD flags, LPPALETTEENTRY entries, IDirectDrawPalette** out,
                                        IUnknown* outer)
{
    if (out == nullptr || entries == nullptr || !(flags & DDPCAPS_8BIT))
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    auto* aPalette = new PaletteObject;
    std::memcpy(aPalette->mEntries, entries, sizeof aPalette->mEntries);
    *out = aPalette;
    return DD_OK;
}

HRESULT DirectDrawObject::GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free)
{
    if (caps == nullptr)
        return DDERR_INVALIDPARAMS;
    std::lock_guard<std::recursive_mutex> aGuard(mLock);
    if (total != nullptr)
        *total = mSettings.mVideoMemory;
    if (free != nullptr)
        *free = mSettings.mVideoMemory - mVideoMemoryUsed;
    return DD_OK;
}

HRESULT DirectDrawObject::GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags)
{
    (void)flags;
    if (identifier == nullptr)
        return DDERR_INVALIDPARAMS;
    std::memset(identifier, 0, sizeof *identifier);
    // the driver file is the running program: a file that exists, dated by the build
    GetModuleFileNameA(nullptr, identifier->szDriver, sizeof identifier->szDriver);
    std::strcpy(identifier->szDescription, "Quobble memory display");
    identifier->liDriverVersion.QuadPart = (LONGLONG(7) << 48) | 1;
    identifier->dwVendorId = 0x1AF4;
    identifier->dwDeviceId = 0x0D07;
    identifier->guidDeviceIdentifier = {0x51756F62, 0x626C, 0x6544, {0x69, 0x73, 0x70, 0x6C, 0x61, 0x79, 0x30, 0x37}};
    return DD_OK;
}

HRESULT DirectDrawObject::GetMonitorFrequency(LPDWORD frequency)
{
    if (frequency == nullptr)
        return DDERR_INVALIDPARAMS;
    if (mSettings.mRefreshRate <= 0)
        return DDERR_UNSUPPORTED;
    *frequency = static_cast<DWORD>(mSettings.mRefreshRate);
    return DD_OK;
}

HRESULT DirectDrawObject::GetScanLine(LPDWORD line)
{
    if (line == nullptr)
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = InjectedFailure("GetScanLine");
    if (aFailure != DD_OK)
        return aFailure;
    std::lock_guard<std::recursive_mutex> aGuard(mLock);
    // every poll moves the beam on, so a loop that waits for it ends even
    // on the virtual clock
    DWORD aHeight = static_cast<DWORD>(mModeSet ? mModeHeight : mDesktopHeight);
    DWORD aTotal = aHeight + aHeight / 20 + 1;
    mBeamLine = (mBeamLine + aTotal / 64 + 1) % aTotal;
    *line = mBeamLine;
    return mBeamLine >= aHeight ? DDERR_VERTICALBLANKINPROGRESS : DD_OK;
}

namespace
{
std::chrono::steady_clock::time_point NextRefresh(int theRate, std::chrono::steady_clock::time_point theAfter)
{
    std::chrono::nanoseconds aPeriod(1000000000LL / (theRate > 0 ? theRate : 60));
    return std::chrono::steady_clock::time_point((theAfter.time_since_epoch() / aPeriod + 1) * aPeriod);
}
}

void DirectDrawObject::WaitForNextRefresh()
{
    if (Win32Host::VirtualClockOn())
        return;
    std::this_thread::sleep_until(NextRefresh(mSettings.mRefreshRate, std::chrono::steady_clock::now()));
}

void DirectDrawObject::WaitForShownFlip()
{
    if (Win32Host::VirtualClockOn())
        return;
    auto aNow = std::chrono::steady_clock::now();
    if (aNow < mFlipShown)
    {
        std::this_thread::sleep_until(mFlipShown);
        aNow = mFlipShown;
    }
    mFlipShown = NextRefresh(mSettings.mRefreshRate, aNow);
}

HRESULT DirectDrawObject::WaitForVerticalBlank(DWORD flags, HANDLE)
{
    // the wait is outside the lock: the cursor thread may draw meanwhile
    if (!(flags & DDWAITVB_BLOCKEND))
        WaitForNextRefresh();
    std::lock_guard<std::recursive_mutex> aGuard(mLock);
    DWORD aHeight = static_cast<DWORD>(mModeSet ? mModeHeight : mDesktopHeight);
    mBeamLine = (flags & DDWAITVB_BLOCKEND) ? 0 : aHeight;
    return DD_OK;
}

bool DirectDrawObject::WindowClip(RECT& theClip, ClipperObject* theClipper) const
{
    HWND aWindow = theClipper != nullptr ? theClipper->mWindow : nullptr;
    if (aWindow == nullptr || !IsWindow(aWindow))
        return false;
    RECT aClient;
    if (!GetClientRect(aWindow, &aClient))
        return false;
    POINT aOrigin = {0, 0};
    ClientToScreen(aWindow, &aOrigin);
    theClip = {aOrigin.x, aOrigin.y, aOrigin.x + aClient.right, aOrigin.y + aClient.bottom};
    return true;
}

void DirectDrawObject::PrimaryChanged(SurfaceObject* thePrimary)
{
    if (ThreadNumber() == mMainThread)
        PresentPrimary(this, thePrimary);
}
}
