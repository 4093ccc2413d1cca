// The objects behind the Direct3D stand-in's interfaces: the Direct3D
// object of a DirectDraw object and the software device that draws
// pre-transformed primitives into a memory surface.
// Covers: what D3DObject.cpp, D3DDevice.cpp and its fast paths
// (D3DDeviceRows.cpp, D3DDevicePixels.cpp) implement (listed there).
// Leaves out: every other Direct3D object (vertex buffers, lights,
// materials, state blocks).
#pragma once

#include <d3d.h>

#include <atomic>
#include <vector>

#include "DDrawObjects.h"
#include "d3d/D3DHost.h"

namespace D3DHost
{
class Direct3DObject final : public IDirect3D7
{
public:
    explicit Direct3DObject(DDrawHost::DirectDrawObject* theOwner);
    ~Direct3DObject();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFCLSID deviceClass, IDirectDrawSurface7* target,
                                           IDirect3DDevice7** out) override;

    std::atomic<ULONG> mRefs{1};
    DDrawHost::DirectDrawObject* mOwner; // one reference held
};

// One vertex of D3DFVF_TLVERTEX.
struct TLVertex
{
    float x, y, z, rhw;
    DWORD diffuse;
    DWORD specular;
    float u, v;
};

// Where each colour channel sits in a surface's pixel, and its width.
struct PixelChannel
{
    int mShift = 0;
    int mBits = 0;
};
struct ChannelLayout
{
    PixelChannel mRed, mGreen, mBlue, mAlpha;
    int mBytes = 4;
};

// One edge of a triangle being drawn: its start and direction, and whether
// the top-left rule counts pixels on it as inside.
struct TriangleEdge
{
    double mX, mY, mDx, mDy;
    bool mTopLeft;
    double At(double theX, double theY) const { return mDx * (theY - mY) - mDy * (theX - mX); }
    bool Covers(double theValue) const { return theValue > 0 || (theValue == 0 && mTopLeft); }
};

// A triangle set up for drawing: its vertices turned clockwise, its edges
// and the pixel rows and columns of its bounds inside the viewport.
struct Triangle
{
    const TLVertex* a;
    const TLVertex* b;
    const TLVertex* c;
    TriangleEdge mBC, mCA, mAB;
    double mInverseArea;
    int mX0, mX1, mY0, mY1;
    bool Covers(int theX, int theY) const
    {
        return mBC.Covers(mBC.At(theX, theY)) && mCA.Covers(mCA.At(theX, theY)) &&
               mAB.Covers(mAB.At(theX, theY));
    }
    // The columns of row theY that can be covered; false when none can.
    bool Run(int theY, int& theLeft, int& theRight) const;
    // theVisit(x, y) for every covered pixel, row by row from the top.
    template <typename Visit> void ForEachCovered(Visit&& theVisit) const
    {
        for (int y = mY0; y <= mY1; ++y)
        {
            int aLeft, aRight;
            if (!Run(y, aLeft, aRight))
                continue;
            for (int x = aLeft; x <= aRight; ++x)
                if (Covers(x, y))
                    theVisit(x, y);
        }
    }
    // theVisit(x, y, wa, wb, wc) for the pixels ForEachCovered visits, in its
    // order, with the weights Weights gives there, in the same operations:
    // a triangle covers one run of each row (every edge test only flips once
    // along it), so the run is trimmed at its ends and no pixel inside it is
    // tested, and each edge's row term is taken once a row.
    template <typename Visit> void ForEachCoveredWeighted(Visit&& theVisit) const
    {
        for (int y = mY0; y <= mY1; ++y)
        {
            int aLeft, aRight;
            if (!Run(y, aLeft, aRight))
                continue;
            while (aLeft <= aRight && !Covers(aLeft, y))
                ++aLeft;
            while (aRight >= aLeft && !Covers(aRight, y))
                --aRight;
            const double aY = y;
            const double aRowBC = mBC.mDx * (aY - mBC.mY), aRowCA = mCA.mDx * (aY - mCA.mY),
                         aRowAB = mAB.mDx * (aY - mAB.mY);
            for (int x = aLeft; x <= aRight; ++x)
            {
                const double aX = x;
                theVisit(x, y, static_cast<float>((aRowBC - mBC.mDy * (aX - mBC.mX)) * mInverseArea),
                         static_cast<float>((aRowCA - mCA.mDy * (aX - mCA.mX)) * mInverseArea),
                         static_cast<float>((aRowAB - mAB.mDy * (aX - mAB.mX)) * mInverseArea));
            }
        }
    }
    // The weights of a, b and c at a pixel.
    void Weights(int theX, int theY, float& theA, float& theB, float& theC) const
    {
        theA = static_cast<float>(mBC.At(theX, theY) * mInverseArea);
        theB = static_cast<float>(mCA.At(theX, theY) * mInverseArea);
        theC = static_cast<float>(mAB.At(theX, theY) * mInverseArea);
    }
};

class DeviceObject final : public IDirect3DDevice7
{
public:
    DeviceObject(DDrawHost::SurfaceObject* theTarget, const Settings& theSettings);
    ~DeviceObject();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPD3DDEVICEDESC7 desc) override;
    HRESULT STDMETHODCALLTYPE EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback,
                                                 LPVOID context) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirectDrawSurface7* surface, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                                    DWORD stencil) override;
    HRESULT STDMETHODCALLTYPE SetViewport(LPD3DVIEWPORT7 viewport) override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                            DWORD count, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, IDirectDrawSurface7* texture) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                                   DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                                   LPDWORD value) override;

private:
    struct Color4
    {
        float r, g, b, a; // 0..255
    };
    bool SetUpTriangle(const TLVertex& theA, const TLVertex& theB, const TLVertex& theC,
                       Triangle& theTriangle) const;
    void DrawTriangle(const TLVertex& theA, const TLVertex& theB, const TLVertex& theC);
    // Interpolates at a covered pixel and shades it.
    void ShadeCovered(const Triangle& theTriangle, int theX, int theY);
    // A strip of 4 vertices forming an axis-aligned quad, point-sampled or
    // bilinear on the texel centres, drawn row by row in integers; false,
    // drawing nothing, for any other strip.
    bool DrawQuadRows(const TLVertex* theVertices);
    // A textured triangle whose stage 0 modulates and whose blend is one of
    // the renderer's, through a loop specialised for it; false, drawing
    // nothing, for any other.
    bool DrawModulated(const Triangle& theTriangle);
    // The blend DrawModulated draws the bound state with, or -1 when it
    // leaves it to the general walk.
    int ModulatedBlend() const;
    template <bool kLinear, int kBlend> void WalkModulated(const Triangle& theTriangle);
    // The row path's texel for each column or row of a quad, or -1 where
    // rounding could tip it and the pixel takes the general path; false
    // when bilinear sampling falls off a texel centre.
    static bool TexelSteps(double theFrom, double theTo, float theStart, float theEnd, int theSize,
                           int theFirst, int theLast, bool linear, std::vector<int>& theSteps);
    void DrawLine(const TLVertex& theA, const TLVertex& theB);
    void ShadePixel(int theX, int theY, float theU, float theV, const Color4& theDiffuse);
    // Blends a source (8 fraction bits a channel) into a pixel.
    void WritePixel(int theX, int theY, const int theSource[4]);
    bool InsideViewport(int theX, int theY) const;

    std::atomic<ULONG> mRefs{1};
    Settings mSettings;
    DDrawHost::SurfaceObject* mTarget;            // one reference held
    DDrawHost::SurfaceObject* mTexture = nullptr; // one reference held while bound
    // The target's and the bound texture's layouts, read once a draw: every
    // pixel of it reads and writes through them.
    ChannelLayout mTargetLayout;
    ChannelLayout mTextureLayout;
    std::vector<int> mColumnTexels;
    std::vector<int> mRowTexels;
    D3DVIEWPORT7 mViewport;
    bool mInScene = false;
    DWORD mRenderStates[160] = {};
    DWORD mStageStates[32] = {};
};

Settings SettingsForNewDevice();
} // namespace D3DHost
