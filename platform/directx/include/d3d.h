// Direct3D 7 as the display's renderer and the 3D test use it: IDirect3D7
// from IDirectDraw7::QueryInterface, the HAL-named device rendering into a
// surface with pre-transformed vertices, and the device description.
// Covers: IDirect3D7::CreateDevice (IID_IDirect3DHALDevice);
// IDirect3DDevice7: GetCaps, EnumTextureFormats, SetViewport, Clear,
// SetRenderTarget, BeginScene, EndScene, SetRenderState,
// SetTextureStageState, SetTexture, DrawPrimitive (D3DFVF_TLVERTEX:
// triangle lists, strips and fans, line strips); the render and
// texture-stage state values the code sets.
// Leaves out: transforms, lighting, materials, vertex buffers, depth and
// stencil buffers, mip-maps, multiple texture stages, state blocks and
// every device description field the code does not read.
#pragma once

#include <ddraw.h>

#define D3D_OK DD_OK

#ifndef DDSCAPS2_D3DTEXTUREMANAGE
#define DDSCAPS2_D3DTEXTUREMANAGE 0x20000
#endif
#ifndef DDPCAPS_ALPHA
#define DDPCAPS_ALPHA 0x400
#endif
#ifndef DDPF_PALETTEINDEXED8
#define DDPF_PALETTEINDEXED8 0x20
#endif

#define D3DERR_INVALIDPRIMITIVETYPE ((HRESULT)0x887602E0u)
#define D3DERR_INVALIDVERTEXTYPE ((HRESULT)0x887602E1u)
#define D3DERR_SCENE_IN_SCENE ((HRESULT)0x887602F8u)
#define D3DERR_SCENE_NOT_IN_SCENE ((HRESULT)0x887602F9u)
#define D3DERR_NOTINBEGIN ((HRESULT)0x88760303u)
#define D3DERR_INVALIDVERTEXFORMAT ((HRESULT)0x88760800u)
#define D3DERR_TEXTURE_BADSIZE ((HRESULT)0x887602E2u)

#define D3DFVF_XYZRHW 0x4
#define D3DFVF_DIFFUSE 0x40
#define D3DFVF_SPECULAR 0x80
#define D3DFVF_TEX1 0x100
#define D3DFVF_TLVERTEX 0x1C4

#define D3DCLEAR_TARGET 0x1
#define D3DCLEAR_ZBUFFER 0x2
#define D3DCLEAR_STENCIL 0x4

#define D3DDP_WAIT 0x1

#define D3DPTEXTURECAPS_ALPHAPALETTE 0x80

#define D3DENUMRET_CANCEL 0
#define D3DENUMRET_OK 1

enum D3DPRIMITIVETYPE
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6
};

enum D3DRENDERSTATETYPE
{
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_LIGHTING = 137
};

enum D3DBLEND
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10
};

enum D3DCULL
{
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3
};

enum D3DTEXTURESTAGESTATETYPE
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18
};

enum D3DTEXTUREOP
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4
};

#define D3DTA_DIFFUSE 0x0
#define D3DTA_CURRENT 0x1
#define D3DTA_TEXTURE 0x2

enum D3DTEXTUREADDRESS
{
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3
};

enum D3DTEXTUREMAGFILTER
{
    D3DTFG_POINT = 1,
    D3DTFG_LINEAR = 2
};
enum D3DTEXTUREMINFILTER
{
    D3DTFN_POINT = 1,
    D3DTFN_LINEAR = 2
};
enum D3DTEXTUREMIPFILTER
{
    D3DTFP_NONE = 1,
    D3DTFP_POINT = 2,
    D3DTFP_LINEAR = 3
};

typedef DWORD D3DCOLOR;
typedef float D3DVALUE;

struct D3DRECT
{
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};
typedef D3DRECT* LPD3DRECT;

struct D3DVIEWPORT7
{
    DWORD dwX;
    DWORD dwY;
    DWORD dwWidth;
    DWORD dwHeight;
    D3DVALUE dvMinZ;
    D3DVALUE dvMaxZ;
};
typedef D3DVIEWPORT7* LPD3DVIEWPORT7;

// The triangle capabilities; the device fills only the texture caps.
struct D3DPRIMCAPS
{
    DWORD dwSize;
    DWORD dwMiscCaps;
    DWORD dwRasterCaps;
    DWORD dwZCmpCaps;
    DWORD dwSrcBlendCaps;
    DWORD dwDestBlendCaps;
    DWORD dwAlphaCmpCaps;
    DWORD dwShadeCaps;
    DWORD dwTextureCaps;
    DWORD dwTextureFilterCaps;
    DWORD dwTextureBlendCaps;
    DWORD dwTextureAddressCaps;
    DWORD dwStippleWidth;
    DWORD dwStippleHeight;
};

// The fields up to the texture limits, in the Windows order.
struct D3DDEVICEDESC7
{
    DWORD dwDevCaps;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    DWORD dwMinTextureWidth;
    DWORD dwMinTextureHeight;
    DWORD dwMaxTextureWidth;
    DWORD dwMaxTextureHeight;
    DWORD dwMaxTextureRepeat;
    DWORD dwMaxTextureAspectRatio;
    DWORD dwMaxAnisotropy;
    GUID deviceGUID;
};
typedef D3DDEVICEDESC7* LPD3DDEVICEDESC7;

typedef HRESULT(CALLBACK* LPD3DENUMPIXELFORMATSCALLBACK)(LPDDPIXELFORMAT format, LPVOID context);

// {F5049E77-4861-11D2-A407-00A0C90629A8}
static constexpr GUID IID_IDirect3D7 = {0xF5049E77, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
// {84E63DE0-46AA-11CF-816F-0000C020156E}
static constexpr GUID IID_IDirect3DHALDevice = {0x84E63DE0, 0x46AA, 0x11CF,
                                                {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};

struct IDirect3DDevice7 : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetCaps(LPD3DDEVICEDESC7 desc) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) = 0;
    virtual HRESULT STDMETHODCALLTYPE BeginScene() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndScene() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                                            DWORD stencil) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetViewport(LPD3DVIEWPORT7 viewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                                    DWORD count, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirectDrawSurface7* texture) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                                           DWORD value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                                           LPDWORD value) = 0;

protected:
    ~IDirect3DDevice7() = default;
};
typedef IDirect3DDevice7* LPDIRECT3DDEVICE7;

struct IDirect3D7 : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID deviceClass, IDirectDrawSurface7* target,
                                                   IDirect3DDevice7** out) = 0;

protected:
    ~IDirect3D7() = default;
};
typedef IDirect3D7* LPDIRECT3D7;

namespace D3DHost
{
// Referenced so that every program including this header links the device
// and the "d3d8.dll" module.
extern const bool gModuleRegistered;
[[maybe_unused]] __attribute__((used)) static const bool* const kD3DModuleRegisteredLink = &gModuleRegistered;
}
