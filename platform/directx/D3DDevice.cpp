// Covers: IDirect3DDevice7 on a memory surface: GetCaps (texture limits and
// caps from the stand-in's settings), EnumTextureFormats (A8R8G8B8,
// A4R4G4B4, R5G6B5), BeginScene/EndScene, SetRenderTarget, Clear (target
// only), SetViewport, Get/SetRenderState, Get/SetTextureStageState,
// SetTexture (stage 0), DrawPrimitive with D3DFVF_TLVERTEX as triangle
// lists, strips, fans and line strips.
// Rasterises as Direct3D 7 does: pixel centres at integer coordinates, the
// top-left fill rule, clamp addressing of normalised texture coordinates,
// point or bilinear sampling, stage 0 colour and alpha operations (by
// default colour = texture x diffuse, alpha = texture alpha), the blend
// factors with saturation, line segments that leave out their end pixel.
// Leaves out: depth, stencil, fog, specular, dithering, wrap and mirror
// addressing, mip-maps, stages above 0, point lists and line lists,
// palette textures, perspective correction (rhw is always 1 here).
#include "D3DObjects.h"
#include "D3DRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace D3DHost
{
namespace
{
using Layout = ChannelLayout;

// One blend term: theValue (8 fraction bits) times the factor theBlend
// names, from the source's channel and alpha and the destination's.
inline int Term(DWORD theBlend, int theValue, int theSource, int theSourceAlpha, int theDest, int theDestAlpha)
{
    using namespace PixelMath;
    switch (theBlend)
    {
    case D3DBLEND_ZERO:
        return 0;
    case D3DBLEND_SRCCOLOR:
        return Scaled(theValue, Factor(theSource));
    case D3DBLEND_INVSRCCOLOR:
        return ScaledByRest(theValue, Factor(theSource));
    case D3DBLEND_SRCALPHA:
        return Scaled(theValue, Factor(theSourceAlpha));
    case D3DBLEND_INVSRCALPHA:
        return ScaledByRest(theValue, Factor(theSourceAlpha));
    case D3DBLEND_DESTALPHA:
        return Scaled(theValue, Factor(theDestAlpha));
    case D3DBLEND_INVDESTALPHA:
        return ScaledByRest(theValue, Factor(theDestAlpha));
    case D3DBLEND_DESTCOLOR:
        return Scaled(theValue, Factor(theDest));
    case D3DBLEND_INVDESTCOLOR:
        return ScaledByRest(theValue, Factor(theDest));
    default: // D3DBLEND_ONE and the factors left out
        return theValue;
    }
}
} // namespace

DeviceObject::DeviceObject(DDrawHost::SurfaceObject* theTarget, const Settings& theSettings)
    : mSettings(theSettings), mTarget(theTarget)
{
    static_cast<IDirectDrawSurface7*>(mTarget)->AddRef();
    mViewport = {0, 0, static_cast<DWORD>(mTarget->mWidth), static_cast<DWORD>(mTarget->mHeight), 0.0f, 1.0f};
    mRenderStates[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    mRenderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    mRenderStates[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    mRenderStates[D3DRENDERSTATE_LIGHTING] = TRUE;
    mRenderStates[D3DRENDERSTATE_ZENABLE] = FALSE;
    mRenderStates[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
    mStageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    mStageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    mStageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    mStageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    mStageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    mStageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    mStageStates[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    mStageStates[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    mStageStates[D3DTSS_MAGFILTER] = D3DTFG_POINT;
    mStageStates[D3DTSS_MINFILTER] = D3DTFN_POINT;
    mStageStates[D3DTSS_MIPFILTER] = D3DTFP_NONE;
}

DeviceObject::~DeviceObject()
{
    if (mTexture != nullptr)
        static_cast<IDirectDrawSurface7*>(mTexture)->Release();
    static_cast<IDirectDrawSurface7*>(mTarget)->Release();
}

HRESULT DeviceObject::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown))
        return E_NOINTERFACE;
    *out = static_cast<IDirect3DDevice7*>(this);
    AddRef();
    return S_OK;
}

ULONG DeviceObject::AddRef()
{
    return ++mRefs;
}

ULONG DeviceObject::Release()
{
    ULONG aLeft = --mRefs;
    if (aLeft == 0)
        delete this;
    return aLeft;
}

HRESULT DeviceObject::GetCaps(LPD3DDEVICEDESC7 desc)
{
    if (desc == nullptr)
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = DDrawHost::InjectedFailure("GetCaps");
    if (aFailure != DD_OK)
        return aFailure;
    std::memset(desc, 0, sizeof *desc);
    desc->dwDevCaps = 0x1 | 0x40 | 0x80 | 0x200 | 0x400; // float and TL vertices, video-memory textures
    desc->dpcTriCaps.dwSize = sizeof(D3DPRIMCAPS);
    desc->dpcTriCaps.dwTextureCaps = mSettings.mAlphaPalette ? D3DPTEXTURECAPS_ALPHAPALETTE : 0;
    desc->dpcLineCaps.dwSize = sizeof(D3DPRIMCAPS);
    desc->dwDeviceRenderBitDepth = 0x100 | 0x400; // 16 and 32 bits
    desc->dwMinTextureWidth = mSettings.mMinTextureWidth;
    desc->dwMinTextureHeight = mSettings.mMinTextureHeight;
    desc->dwMaxTextureWidth = mSettings.mMaxTextureWidth;
    desc->dwMaxTextureHeight = mSettings.mMaxTextureHeight;
    desc->dwMaxTextureRepeat = 8192;
    desc->dwMaxTextureAspectRatio = mSettings.mMaxTextureAspectRatio;
    desc->deviceGUID = IID_IDirect3DHALDevice;
    return D3D_OK;
}

HRESULT DeviceObject::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context)
{
    if (callback == nullptr)
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = DDrawHost::InjectedFailure("EnumTextureFormats");
    if (aFailure != DD_OK)
        return aFailure;
    struct Known
    {
        int mBit;
        DWORD mFlags, mBits, mRed, mGreen, mBlue, mAlpha;
    };
    static const Known kFormats[] = {
        {FORMAT_A8R8G8B8, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
        {FORMAT_A4R4G4B4, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
        {FORMAT_R5G6B5, DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0},
    };
    for (const Known& aKnown : kFormats)
    {
        if (!(mSettings.mFormats & aKnown.mBit))
            continue;
        DDPIXELFORMAT aFormat;
        std::memset(&aFormat, 0, sizeof aFormat);
        aFormat.dwSize = sizeof aFormat;
        aFormat.dwFlags = aKnown.mFlags;
        aFormat.dwRGBBitCount = aKnown.mBits;
        aFormat.dwRBitMask = aKnown.mRed;
        aFormat.dwGBitMask = aKnown.mGreen;
        aFormat.dwBBitMask = aKnown.mBlue;
        aFormat.dwRGBAlphaBitMask = aKnown.mAlpha;
        if (callback(&aFormat, context) == D3DENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT DeviceObject::BeginScene()
{
    if (mInScene)
        return D3DERR_SCENE_IN_SCENE;
    mInScene = true;
    return D3D_OK;
}

HRESULT DeviceObject::EndScene()
{
    if (!mInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    mInScene = false;
    return D3D_OK;
}

HRESULT DeviceObject::SetRenderTarget(IDirectDrawSurface7* surface, DWORD)
{
    if (surface == nullptr)
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = DDrawHost::InjectedFailure("SetRenderTarget");
    if (aFailure != DD_OK)
        return aFailure;
    DDrawHost::SurfaceObject* aTarget = DDrawHost::SurfaceObject::From(surface);
    if (aTarget->mLayout.mBitsPerPixel < 16 || aTarget->mPixels.empty())
        return DDERR_INVALIDPIXELFORMAT;
    surface->AddRef();
    static_cast<IDirectDrawSurface7*>(mTarget)->Release();
    mTarget = aTarget;
    mViewport = {0, 0, static_cast<DWORD>(mTarget->mWidth), static_cast<DWORD>(mTarget->mHeight), 0.0f, 1.0f};
    return D3D_OK;
}

bool DeviceObject::InsideViewport(int theX, int theY) const
{
    return theX >= static_cast<int>(mViewport.dwX) && theY >= static_cast<int>(mViewport.dwY) &&
           theX < static_cast<int>(mViewport.dwX + mViewport.dwWidth) &&
           theY < static_cast<int>(mViewport.dwY + mViewport.dwHeight) && theX < mTarget->mWidth &&
           theY < mTarget->mHeight;
}

HRESULT DeviceObject::Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE, DWORD)
{
    HRESULT aFailure = DDrawHost::InjectedFailure("Clear");
    if (aFailure != DD_OK)
        return aFailure;
    if (!(flags & D3DCLEAR_TARGET))
        return D3D_OK;
    std::lock_guard<std::recursive_mutex> aGuard(mTarget->mOwner->mLock);
    if (mTarget->mLocked)
        return DDERR_SURFACEBUSY;
    Layout aLayout = LayoutOf(*mTarget);
    DWORD aValue =
        Pack(ChannelOfColor(color, 16), aLayout.mRed) | Pack(ChannelOfColor(color, 8), aLayout.mGreen) |
        Pack(ChannelOfColor(color, 0), aLayout.mBlue) | Pack(ChannelOfColor(color, 24), aLayout.mAlpha);
    D3DRECT aWhole = {static_cast<LONG>(mViewport.dwX), static_cast<LONG>(mViewport.dwY),
                      static_cast<LONG>(mViewport.dwX + mViewport.dwWidth),
                      static_cast<LONG>(mViewport.dwY + mViewport.dwHeight)};
    DWORD aCount = (count == 0 || rects == nullptr) ? 1 : count;
    for (DWORD i = 0; i < aCount; ++i)
    {
        const D3DRECT& aRect = (count == 0 || rects == nullptr) ? aWhole : rects[i];
        for (LONG y = std::max<LONG>(aRect.y1, 0); y < aRect.y2; ++y)
            for (LONG x = std::max<LONG>(aRect.x1, 0); x < aRect.x2; ++x)
                if (InsideViewport(x, y))
                    WriteRaw(*mTarget, x, y, aLayout.mBytes, aValue);
    }
    ++mTarget->mWrites;
    if (mTarget->IsPrimary())
        mTarget->mOwner->PrimaryChanged(mTarget);
    return D3D_OK;
}

HRESULT DeviceObject::SetViewport(LPD3DVIEWPORT7 viewport)
{
    if (viewport == nullptr)
        return DDERR_INVALIDPARAMS;
    if (viewport->dwX + viewport->dwWidth > static_cast<DWORD>(mTarget->mWidth) ||
        viewport->dwY + viewport->dwHeight > static_cast<DWORD>(mTarget->mHeight))
        return DDERR_INVALIDPARAMS;
    mViewport = *viewport;
    return D3D_OK;
}

HRESULT DeviceObject::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (state < 0 || static_cast<size_t>(state) >= sizeof mRenderStates / sizeof mRenderStates[0])
        return DDERR_INVALIDPARAMS;
    mRenderStates[state] = value;
    return D3D_OK;
}

HRESULT DeviceObject::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value)
{
    if (value == nullptr || state < 0 ||
        static_cast<size_t>(state) >= sizeof mRenderStates / sizeof mRenderStates[0])
        return DDERR_INVALIDPARAMS;
    *value = mRenderStates[state];
    return D3D_OK;
}

HRESULT DeviceObject::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    if (stage != 0 || state < 0 || static_cast<size_t>(state) >= sizeof mStageStates / sizeof mStageStates[0])
        return DDERR_INVALIDPARAMS;
    mStageStates[state] = value;
    return D3D_OK;
}

HRESULT DeviceObject::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value)
{
    if (value == nullptr || stage != 0 || state < 0 ||
        static_cast<size_t>(state) >= sizeof mStageStates / sizeof mStageStates[0])
        return DDERR_INVALIDPARAMS;
    *value = mStageStates[state];
    return D3D_OK;
}

HRESULT DeviceObject::SetTexture(DWORD stage, IDirectDrawSurface7* texture)
{
    if (stage != 0)
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = DDrawHost::InjectedFailure("SetTexture");
    if (aFailure != DD_OK)
        return aFailure;
    DDrawHost::SurfaceObject* aTexture =
        texture != nullptr ? DDrawHost::SurfaceObject::From(texture) : nullptr;
    if (aTexture != nullptr && !(aTexture->mCaps & DDSCAPS_TEXTURE))
        return DDERR_INVALIDPARAMS;
    if (texture != nullptr)
        texture->AddRef();
    if (mTexture != nullptr)
        static_cast<IDirectDrawSurface7*>(mTexture)->Release();
    mTexture = aTexture;
    return D3D_OK;
}

HRESULT DeviceObject::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD count,
                                    DWORD)
{
    HRESULT aFailure = DDrawHost::InjectedFailure("DrawPrimitive");
    if (aFailure != DD_OK)
        return aFailure;
    if (vertexFormat != D3DFVF_TLVERTEX)
        return D3DERR_INVALIDVERTEXTYPE;
    if (vertices == nullptr && count > 0)
        return DDERR_INVALIDPARAMS;
    if (!mInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    std::lock_guard<std::recursive_mutex> aGuard(mTarget->mOwner->mLock);
    if (mTarget->mLocked || (mTexture != nullptr && mTexture->mLocked))
        return DDERR_SURFACEBUSY;
    mTargetLayout = LayoutOf(*mTarget);
    if (mTexture != nullptr)
        mTextureLayout = LayoutOf(*mTexture);
    const TLVertex* v = static_cast<const TLVertex*>(vertices);
    switch (type)
    {
    case D3DPT_TRIANGLELIST:
        for (DWORD i = 0; i + 2 < count; i += 3)
            DrawTriangle(v[i], v[i + 1], v[i + 2]);
        break;
    case D3DPT_TRIANGLESTRIP:
        if (count == 4 && DrawQuadRows(v))
            break;
        for (DWORD i = 0; i + 2 < count; ++i)
        {
            // odd triangles of a strip keep the winding of the first
            if (i % 2 == 0)
                DrawTriangle(v[i], v[i + 1], v[i + 2]);
            else
                DrawTriangle(v[i + 1], v[i], v[i + 2]);
        }
        break;
    case D3DPT_TRIANGLEFAN:
        for (DWORD i = 1; i + 1 < count; ++i)
            DrawTriangle(v[0], v[i], v[i + 1]);
        break;
    case D3DPT_LINESTRIP:
        for (DWORD i = 0; i + 1 < count; ++i)
            DrawLine(v[i], v[i + 1]);
        break;
    default:
        return D3DERR_INVALIDPRIMITIVETYPE;
    }
    ++mTarget->mWrites;
    if (mTarget->IsPrimary())
        mTarget->mOwner->PrimaryChanged(mTarget);
    return D3D_OK;
}

bool Triangle::Run(int theY, int& theLeft, int& theRight) const
{
    // Each sloped edge bounds the row's covered run on one side: the run is
    // taken from where the edges cross the row, a pixel wider each way, and
    // every pixel in it still takes the exact edge test.
    double aRunLeft = mX0;
    double aRunRight = mX1;
    for (const TriangleEdge* e : {&mBC, &mCA, &mAB})
    {
        if (e->mDy == 0)
            continue;
        double aCross = e->mX + e->mDx * (theY - e->mY) / e->mDy;
        if (!std::isfinite(aCross))
            continue;
        if (e->mDy < 0)
            aRunLeft = std::max(aRunLeft, std::floor(aCross) - 1);
        else
            aRunRight = std::min(aRunRight, std::ceil(aCross) + 1);
    }
    theLeft = static_cast<int>(aRunLeft);
    theRight = static_cast<int>(aRunRight);
    return aRunLeft <= aRunRight;
}

namespace
{
// Edges of a triangle turned so that its inside is positive (clockwise on a
// screen whose y grows downward); top edges run right, left edges run up.
TriangleEdge MakeEdge(const TLVertex& theFrom, const TLVertex& theTo)
{
    TriangleEdge aEdge;
    aEdge.mX = theFrom.x;
    aEdge.mY = theFrom.y;
    aEdge.mDx = static_cast<double>(theTo.x) - theFrom.x;
    aEdge.mDy = static_cast<double>(theTo.y) - theFrom.y;
    aEdge.mTopLeft = (aEdge.mDy == 0 && aEdge.mDx > 0) || aEdge.mDy < 0;
    return aEdge;
}
} // namespace

bool DeviceObject::SetUpTriangle(const TLVertex& theA, const TLVertex& theB, const TLVertex& theC,
                                 Triangle& theTriangle) const
{
    double aArea = (static_cast<double>(theB.x) - theA.x) * (static_cast<double>(theC.y) - theA.y) -
                   (static_cast<double>(theB.y) - theA.y) * (static_cast<double>(theC.x) - theA.x);
    if (aArea == 0 || !std::isfinite(aArea))
        return false;
    DWORD aCull = mRenderStates[D3DRENDERSTATE_CULLMODE];
    if ((aCull == D3DCULL_CW && aArea > 0) || (aCull == D3DCULL_CCW && aArea < 0))
        return false;
    const TLVertex* a = &theA;
    const TLVertex* b = &theB;
    const TLVertex* c = &theC;
    if (aArea < 0)
    {
        std::swap(b, c);
        aArea = -aArea;
    }
    Triangle& t = theTriangle;
    t.a = a;
    t.b = b;
    t.c = c;
    t.mBC = MakeEdge(*b, *c);
    t.mCA = MakeEdge(*c, *a);
    t.mAB = MakeEdge(*a, *b);

    double aLeft = std::max<double>(std::min({a->x, b->x, c->x}), mViewport.dwX);
    double aTop = std::max<double>(std::min({a->y, b->y, c->y}), mViewport.dwY);
    double aRight = std::min<double>(std::max({a->x, b->x, c->x}), mViewport.dwX + mViewport.dwWidth - 1.0);
    double aBottom = std::min<double>(std::max({a->y, b->y, c->y}), mViewport.dwY + mViewport.dwHeight - 1.0);
    aRight = std::min<double>(aRight, mTarget->mWidth - 1.0);
    aBottom = std::min<double>(aBottom, mTarget->mHeight - 1.0);
    if (aLeft > aRight || aTop > aBottom)
        return false;
    t.mX0 = static_cast<int>(std::ceil(aLeft));
    t.mX1 = static_cast<int>(std::floor(aRight));
    t.mY0 = static_cast<int>(std::ceil(aTop));
    t.mY1 = static_cast<int>(std::floor(aBottom));
    t.mInverseArea = 1.0 / aArea;
    return true;
}

// Flattened: the per-pixel shading is inlined into the triangle's loop.
[[gnu::flatten]] void DeviceObject::DrawTriangle(const TLVertex& theA, const TLVertex& theB,
                                                 const TLVertex& theC)
{
    Triangle t;
    if (!SetUpTriangle(theA, theB, theC, t))
        return;
    if (DrawModulated(t))
        return;
    t.ForEachCovered([&](int x, int y) { ShadeCovered(t, x, y); });
}

void DeviceObject::ShadeCovered(const Triangle& t, int x, int y)
{
    const TLVertex* a = t.a;
    const TLVertex* b = t.b;
    const TLVertex* c = t.c;
    float fa, fb, fc;
    t.Weights(x, y, fa, fb, fc);
    Color4 aDiffuse;
    aDiffuse.r = fa * ChannelOfColor(a->diffuse, 16) + fb * ChannelOfColor(b->diffuse, 16) +
                 fc * ChannelOfColor(c->diffuse, 16);
    aDiffuse.g = fa * ChannelOfColor(a->diffuse, 8) + fb * ChannelOfColor(b->diffuse, 8) +
                 fc * ChannelOfColor(c->diffuse, 8);
    aDiffuse.b = fa * ChannelOfColor(a->diffuse, 0) + fb * ChannelOfColor(b->diffuse, 0) +
                 fc * ChannelOfColor(c->diffuse, 0);
    aDiffuse.a = fa * ChannelOfColor(a->diffuse, 24) + fb * ChannelOfColor(b->diffuse, 24) +
                 fc * ChannelOfColor(c->diffuse, 24);
    float aU = fa * a->u + fb * b->u + fc * c->u;
    float aV = fa * a->v + fb * b->v + fc * c->v;
    ShadePixel(x, y, aU, aV, aDiffuse);
}

void DeviceObject::DrawLine(const TLVertex& theA, const TLVertex& theB)
{
    double aDx = static_cast<double>(theB.x) - theA.x;
    double aDy = static_cast<double>(theB.y) - theA.y;
    double aLength = std::max(std::fabs(aDx), std::fabs(aDy));
    if (aLength == 0 || !std::isfinite(aLength))
        return;
    // one pixel per step along the major axis; the end pixel is left to
    // the next segment
    int aSteps = static_cast<int>(std::ceil(aLength));
    if (aSteps > 1 << 16)
        return;
    for (int i = 0; i < aSteps; ++i)
    {
        double t = static_cast<double>(i) / aSteps;
        int x = static_cast<int>(std::floor(theA.x + t * aDx + 0.5));
        int y = static_cast<int>(std::floor(theA.y + t * aDy + 0.5));
        if (x < 0 || y < 0 || !InsideViewport(x, y))
            continue;
        float f = static_cast<float>(t);
        Color4 aDiffuse;
        aDiffuse.r = ChannelOfColor(theA.diffuse, 16) +
                     f * (ChannelOfColor(theB.diffuse, 16) - ChannelOfColor(theA.diffuse, 16));
        aDiffuse.g = ChannelOfColor(theA.diffuse, 8) +
                     f * (ChannelOfColor(theB.diffuse, 8) - ChannelOfColor(theA.diffuse, 8));
        aDiffuse.b = ChannelOfColor(theA.diffuse, 0) +
                     f * (ChannelOfColor(theB.diffuse, 0) - ChannelOfColor(theA.diffuse, 0));
        aDiffuse.a = ChannelOfColor(theA.diffuse, 24) +
                     f * (ChannelOfColor(theB.diffuse, 24) - ChannelOfColor(theA.diffuse, 24));
        ShadePixel(x, y, theA.u + f * (theB.u - theA.u), theA.v + f * (theB.v - theA.v), aDiffuse);
    }
}

void DeviceObject::ShadePixel(int theX, int theY, float theU, float theV, const Color4& theDiffuse)
{
    using namespace PixelMath;
    // blue, green, red, alpha
    const int aDiffuse[4] = {DiffuseByte(theDiffuse.b), DiffuseByte(theDiffuse.g), DiffuseByte(theDiffuse.r),
                             DiffuseByte(theDiffuse.a)};
    int aOut[4];
    for (int i = 0; i < 4; ++i)
        aOut[i] = aDiffuse[i] << 8;
    if (mTexture != nullptr && std::isfinite(theU) && std::isfinite(theV))
    {
        int aTexel[4];
        const bool aLinear =
            mStageStates[D3DTSS_MAGFILTER] == D3DTFG_LINEAR || mStageStates[D3DTSS_MINFILTER] == D3DTFN_LINEAR;
        Sampled(*mTexture, mTextureLayout, aLinear, std::clamp(theU, 0.0f, 1.0f) * mTexture->mWidth,
                std::clamp(theV, 0.0f, 1.0f) * mTexture->mHeight, aTexel);
        for (int i = 0; i < 4; ++i)
            aOut[i] = i < 3 ? StageResult(mStageStates[D3DTSS_COLOROP], mStageStates[D3DTSS_COLORARG1],
                                          mStageStates[D3DTSS_COLORARG2], aTexel[i], aDiffuse[i])
                            : StageResult(mStageStates[D3DTSS_ALPHAOP], mStageStates[D3DTSS_ALPHAARG1],
                                          mStageStates[D3DTSS_ALPHAARG2], aTexel[i], aDiffuse[i]);
    }
    WritePixel(theX, theY, aOut);
}

void DeviceObject::WritePixel(int theX, int theY, const int theSource[4])
{
    using namespace PixelMath;
    const Layout& aLayout = mTargetLayout;
    int aBytes[4];
    if (mRenderStates[D3DRENDERSTATE_ALPHABLENDENABLE])
    {
        int aDest[4];
        BytesOf(ReadRaw(*mTarget, theX, theY, aLayout.mBytes), aLayout, aDest);
        DWORD aSrc = mRenderStates[D3DRENDERSTATE_SRCBLEND];
        DWORD aDst = mRenderStates[D3DRENDERSTATE_DESTBLEND];
        const int aSourceAlpha = theSource[3], aDestAlpha = aDest[3] << 8;
        for (int i = 0; i < 4; ++i)
        {
            const int s = theSource[i], d = aDest[i] << 8;
            aBytes[i] = ByteOf(Sum(Term(aSrc, s, s, aSourceAlpha, d, aDestAlpha),
                                   Term(aDst, d, s, aSourceAlpha, d, aDestAlpha)));
        }
    }
    else
        for (int i = 0; i < 4; ++i)
            aBytes[i] = ByteOf(theSource[i]);
    WriteRaw(*mTarget, theX, theY, aLayout.mBytes, PixelOf(aBytes, aLayout));
}
} // namespace D3DHost
