// A Direct3D device that records what the renderer submits: the texture
// bound and the vertices of every primitive, so the tests can read the
// exact quads, strips and fans.
#pragma once

#include <d3d.h>

#include <vector>

#include "framework/display/D3DVertexList.h"

namespace D3DTest
{
struct Primitive
{
    D3DPRIMITIVETYPE mType;
    IDirectDrawSurface7* mTexture;
    std::vector<Vesk::D3DVertex> mVertices;
};

class SpyDevice final : public IDirect3DDevice7
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++mRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --mRefs; } // lives on the test's stack
    HRESULT STDMETHODCALLTYPE GetCaps(LPD3DDEVICEDESC7) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK, LPVOID) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE BeginScene() override
    {
        ++mScenes;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE EndScene() override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirectDrawSurface7*, DWORD) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE Clear(DWORD, LPD3DRECT, DWORD, D3DCOLOR, D3DVALUE, DWORD) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE SetViewport(LPD3DVIEWPORT7) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override
    {
        if (state == D3DRENDERSTATE_DESTBLEND)
            mDestBlend = value;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE, LPDWORD) override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, DWORD, LPVOID vertices, DWORD count,
                                            DWORD) override
    {
        const Vesk::D3DVertex* v = static_cast<const Vesk::D3DVertex*>(vertices);
        mPrimitives.push_back({type, mTexture, std::vector<Vesk::D3DVertex>(v, v + count)});
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD, IDirectDrawSurface7* texture) override
    {
        mTexture = texture;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE state, DWORD value) override
    {
        if (state == D3DTSS_MAGFILTER)
            mMagFilter = value;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, LPDWORD) override
    {
        return D3D_OK;
    }

    ULONG mRefs = 1;
    int mScenes = 0;
    DWORD mDestBlend = 0;
    DWORD mMagFilter = 0;
    IDirectDrawSurface7* mTexture = nullptr;
    std::vector<Primitive> mPrimitives;
};
}
