// DirectDraw 7 as the display code uses it: the first-version and version-7
// DirectDraw and surface interfaces, clippers and palettes, with surfaces
// kept in memory (ddraw/DDrawHost.h has the stand-in's settings and its
// presentation of the primary surface).
// Covers: DirectDrawCreate, DirectDrawCreateEx (bound by name from the
// built-in module "ddraw.dll"); IDirectDraw and IDirectDraw7:
// SetCooperativeLevel, SetDisplayMode, RestoreDisplayMode, CreateSurface,
// CreateClipper, CreatePalette, GetMonitorFrequency, GetScanLine,
// WaitForVerticalBlank, FlipToGDISurface, GetAvailableVidMem (7),
// GetDeviceIdentifier (7), QueryInterface; surfaces: Lock, Unlock, Blt
// (copy, nearest stretch, colour fill, DDBLT_KEYSRC), BltFast, Flip,
// GetAttachedSurface, GetSurfaceDesc, GetPixelFormat, Set/GetColorKey,
// SetClipper, SetPalette, GetDC, ReleaseDC, IsLost, Restore; clippers
// (SetHWnd, GetHWnd); palettes (Get/SetEntries).
// Leaves out: overlays, mip-maps, destination keys, raster operations and
// blit effects other than the fill, enumeration of modes and devices,
// gamma, colour controls. Interface identifiers are only compared among
// themselves. A surface description's dwSize is taken as the Windows size
// (108 or 124) or this build's sizeof.
#pragma once

#include <windows.h>
#include <unknwn.h>

#ifndef E_FAIL
#define E_FAIL ((HRESULT)0x80004005u)
#endif
#ifndef E_NOTIMPL
#define E_NOTIMPL ((HRESULT)0x80004001u)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG ((HRESULT)0x80070057u)
#endif
#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY ((HRESULT)0x8007000Eu)
#endif
#ifndef CLASS_E_NOAGGREGATION
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110u)
#endif

#define DD_OK ((HRESULT)0)
#define DDERR_GENERIC E_FAIL
#define DDERR_UNSUPPORTED E_NOTIMPL
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_CURRENTLYNOTAVAIL ((HRESULT)0x88760028u)
#define DDERR_INVALIDCAPS ((HRESULT)0x88760064u)
#define DDERR_INVALIDMODE ((HRESULT)0x88760078u)
#define DDERR_INVALIDOBJECT ((HRESULT)0x88760082u)
#define DDERR_INVALIDPIXELFORMAT ((HRESULT)0x88760091u)
#define DDERR_INVALIDRECT ((HRESULT)0x88760096u)
#define DDERR_NOCOOPERATIVELEVELSET ((HRESULT)0x887600D4u)
#define DDERR_NOCOLORKEY ((HRESULT)0x887600D7u)
#define DDERR_NOEXCLUSIVEMODE ((HRESULT)0x887600E1u)
#define DDERR_NOTFOUND ((HRESULT)0x887600FFu)
#define DDERR_OUTOFVIDEOMEMORY ((HRESULT)0x8876017Cu)
#define DDERR_SURFACEBUSY ((HRESULT)0x887601AEu)
#define DDERR_SURFACELOST ((HRESULT)0x887601C2u)
#define DDERR_UNSUPPORTEDMODE ((HRESULT)0x8876024Eu)
#define DDERR_VERTICALBLANKINPROGRESS ((HRESULT)0x88760219u)
#define DDERR_WASSTILLDRAWING ((HRESULT)0x8876021Cu)
#define DDERR_PRIMARYSURFACEALREADYEXISTS ((HRESULT)0x88760234u)
#define DDERR_NOCLIPPERATTACHED ((HRESULT)0x88760238u)
#define DDERR_NOHWND ((HRESULT)0x88760239u)
#define DDERR_NOTFLIPPABLE ((HRESULT)0x88760246u)
#define DDERR_NOTLOCKED ((HRESULT)0x88760248u)
#define DDERR_NODC ((HRESULT)0x8876024Au)
#define DDERR_DCALREADYCREATED ((HRESULT)0x8876026Cu)

#define DDSCL_FULLSCREEN 0x1
#define DDSCL_ALLOWREBOOT 0x2
#define DDSCL_NOWINDOWCHANGES 0x4
#define DDSCL_NORMAL 0x8
#define DDSCL_EXCLUSIVE 0x10
#define DDSCL_MULTITHREADED 0x400
#define DDSCL_FPUPRESERVE 0x1000

#define DDSD_CAPS 0x1
#define DDSD_HEIGHT 0x2
#define DDSD_WIDTH 0x4
#define DDSD_PITCH 0x8
#define DDSD_BACKBUFFERCOUNT 0x20
#define DDSD_ALPHABITDEPTH 0x80
#define DDSD_LPSURFACE 0x800
#define DDSD_PIXELFORMAT 0x1000
#define DDSD_CKSRCBLT 0x10000
#define DDSD_MIPMAPCOUNT 0x20000
#define DDSD_REFRESHRATE 0x40000
#define DDSD_TEXTURESTAGE 0x100000

#define DDSCAPS_BACKBUFFER 0x4
#define DDSCAPS_COMPLEX 0x8
#define DDSCAPS_FLIP 0x10
#define DDSCAPS_FRONTBUFFER 0x20
#define DDSCAPS_OFFSCREENPLAIN 0x40
#define DDSCAPS_PRIMARYSURFACE 0x200
#define DDSCAPS_SYSTEMMEMORY 0x800
#define DDSCAPS_TEXTURE 0x1000
#define DDSCAPS_3DDEVICE 0x2000
#define DDSCAPS_VIDEOMEMORY 0x4000
#define DDSCAPS_VISIBLE 0x8000
#define DDSCAPS_LOCALVIDMEM 0x10000000
#define DDSCAPS2_TEXTUREMANAGE 0x10

#define DDPF_ALPHAPIXELS 0x1
#define DDPF_PALETTEINDEXED8 0x20
#define DDPF_RGB 0x40

#define DDLOCK_WAIT 0x1
#define DDLOCK_READONLY 0x10
#define DDLOCK_WRITEONLY 0x20
#define DDLOCK_NOSYSLOCK 0x800

#define DDBLT_COLORFILL 0x400
#define DDBLT_KEYSRC 0x8000
#define DDBLT_WAIT 0x1000000
#define DDBLT_DONOTWAIT 0x8000000

#define DDBLTFAST_NOCOLORKEY 0x0
#define DDBLTFAST_SRCCOLORKEY 0x1
#define DDBLTFAST_WAIT 0x10

#define DDFLIP_WAIT 0x1
#define DDFLIP_NOVSYNC 0x8

#define DDCKEY_SRCBLT 0x8

#define DDWAITVB_BLOCKBEGIN 0x1
#define DDWAITVB_BLOCKEND 0x4

#define DDPCAPS_8BIT 0x4
#define DDPCAPS_ALLOW256 0x40

struct IDirectDraw;
struct IDirectDraw7;
struct IDirectDrawSurface;
struct IDirectDrawSurface7;
struct IDirectDrawClipper;
struct IDirectDrawPalette;
typedef IDirectDraw* LPDIRECTDRAW;
typedef IDirectDraw7* LPDIRECTDRAW7;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;
typedef IDirectDrawSurface7* LPDIRECTDRAWSURFACE7;
typedef IDirectDrawClipper* LPDIRECTDRAWCLIPPER;
typedef IDirectDrawPalette* LPDIRECTDRAWPALETTE;

// {6C14DB80-A733-11CE-A521-0020AF0BE560}
static constexpr GUID IID_IDirectDraw = {0x6C14DB80, 0xA733, 0x11CE,
                                         {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
// {15E65EC0-3B9C-11D2-B92F-00609797EA5B}
static constexpr GUID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2,
                                          {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
// {6C14DB81-A733-11CE-A521-0020AF0BE560}
static constexpr GUID IID_IDirectDrawSurface = {0x6C14DB81, 0xA733, 0x11CE,
                                                {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
// {06675A80-3B9B-11D2-B92F-00609797EA5B}
static constexpr GUID IID_IDirectDrawSurface7 = {0x06675A80, 0x3B9B, 0x11D2,
                                                 {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

#ifndef QUOBBLE_PALETTEENTRY_DEFINED
#define QUOBBLE_PALETTEENTRY_DEFINED
struct PALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;
#endif

struct DDCOLORKEY
{
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};
typedef DDCOLORKEY* LPDDCOLORKEY;

struct DDPIXELFORMAT
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    union {
        DWORD dwRGBBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwAlphaBitDepth;
    };
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};
typedef DDPIXELFORMAT* LPDDPIXELFORMAT;

struct DDSCAPS
{
    DWORD dwCaps;
};
typedef DDSCAPS* LPDDSCAPS;

struct DDSCAPS2
{
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};
typedef DDSCAPS2* LPDDSCAPS2;

// The Windows description is 108 bytes.
struct DDSURFACEDESC
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        LONG lPitch;
        DWORD dwLinearSize;
    };
    DWORD dwBackBufferCount;
    union {
        DWORD dwMipMapCount;
        DWORD dwZBufferBitDepth;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};
typedef DDSURFACEDESC* LPDDSURFACEDESC;

// The Windows description is 124 bytes.
struct DDSURFACEDESC2
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        LONG lPitch;
        DWORD dwLinearSize;
    };
    union {
        DWORD dwBackBufferCount;
        DWORD dwDepth;
    };
    union {
        DWORD dwMipMapCount;
        DWORD dwRefreshRate;
        DWORD dwSrcVBHandle;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    LPVOID lpSurface;
    union {
        DDCOLORKEY ddckCKDestOverlay;
        DWORD dwEmptyFaceColor;
    };
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    union {
        DDPIXELFORMAT ddpfPixelFormat;
        DWORD dwFVF;
    };
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};
typedef DDSURFACEDESC2* LPDDSURFACEDESC2;

const DWORD DDSURFACEDESC_WINDOWS_SIZE = 108;
const DWORD DDSURFACEDESC2_WINDOWS_SIZE = 124;

// Only the fill colour and the two keys are read.
struct DDBLTFX
{
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst;
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    union {
        DWORD dwFillColor;
        DWORD dwFillDepth;
        DWORD dwFillPixel;
    };
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};
typedef DDBLTFX* LPDDBLTFX;

struct DDDEVICEIDENTIFIER2
{
    char szDriver[512];
    char szDescription[512];
    LARGE_INTEGER liDriverVersion;
    DWORD dwVendorId;
    DWORD dwDeviceId;
    DWORD dwSubSysId;
    DWORD dwRevision;
    GUID guidDeviceIdentifier;
    DWORD dwWHQLLevel;
};
typedef DDDEVICEIDENTIFIER2* LPDDDEVICEIDENTIFIER2;

struct IDirectDrawClipper : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetHWnd(DWORD flags, HWND window) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHWnd(HWND* window) = 0;

protected:
    ~IDirectDrawClipper() = default;
};

struct IDirectDrawPalette : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetEntries(DWORD flags, DWORD base, DWORD count,
                                                 LPPALETTEENTRY entries) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetEntries(DWORD flags, DWORD base, DWORD count,
                                                 LPPALETTEENTRY entries) = 0;

protected:
    ~IDirectDrawPalette() = default;
};

struct IDirectDrawSurface : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, IDirectDrawSurface* source, LPRECT sourceRect,
                                          DWORD flags, LPDDBLTFX effects) = 0;
    virtual HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, IDirectDrawSurface* source,
                                              LPRECT sourceRect, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Flip(IDirectDrawSurface* target, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS caps, IDirectDrawSurface** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsLost() = 0;
    virtual HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) = 0;
    virtual HRESULT STDMETHODCALLTYPE Restore() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetClipper(IDirectDrawClipper* clipper) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPalette(IDirectDrawPalette* palette) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock(LPVOID pointer) = 0;

protected:
    ~IDirectDrawSurface() = default;
};

struct IDirectDrawSurface7 : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect,
                                          DWORD flags, LPDDBLTFX effects) = 0;
    virtual HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source,
                                              LPRECT sourceRect, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Flip(IDirectDrawSurface7* target, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface7** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2 desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsLost() = 0;
    virtual HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) = 0;
    virtual HRESULT STDMETHODCALLTYPE Restore() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetClipper(IDirectDrawClipper* clipper) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPalette(IDirectDrawPalette* palette) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock(LPRECT rect) = 0;

protected:
    ~IDirectDrawSurface7() = default;
};

struct IDirectDraw : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, IDirectDrawClipper** out, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                                    IDirectDrawPalette** out, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC desc, IDirectDrawSurface** out,
                                                    IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE FlipToGDISurface() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) = 0;
    virtual HRESULT STDMETHODCALLTYPE RestoreDisplayMode() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    virtual HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;

protected:
    ~IDirectDraw() = default;
};

struct IDirectDraw7 : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, IDirectDrawClipper** out, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                                    IDirectDrawPalette** out, IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC2 desc, IDirectDrawSurface7** out,
                                                    IUnknown* outer) = 0;
    virtual HRESULT STDMETHODCALLTYPE FlipToGDISurface() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line) = 0;
    virtual HRESULT STDMETHODCALLTYPE RestoreDisplayMode() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel,
                                                     DWORD refreshRate, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event) = 0;

protected:
    ~IDirectDraw7() = default;
};

// The two entry points, as the code binds them with GetProcAddress.
typedef HRESULT(WINAPI* DirectDrawCreateFunc)(GUID* driver, LPDIRECTDRAW* out, IUnknown* outer);
typedef HRESULT(WINAPI* DirectDrawCreateExFunc)(GUID* driver, LPVOID* out, REFIID iid, IUnknown* outer);

namespace DDrawHost
{
// Referenced below so that every program that includes this header links
// the object that registers "ddraw.dll".
extern const bool gModuleRegistered;
[[maybe_unused]] __attribute__((used)) static const bool* const kModuleRegisteredLink = &gModuleRegistered;
}
