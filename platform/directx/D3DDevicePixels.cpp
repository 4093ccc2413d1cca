// Covers: the software device's pixel loop for the triangles the renderer
// draws most once its quads are left aside: a texture modulated by the
// diffuse colour in both colour and alpha (stage 0 as the renderer sets it
// up), point or bilinear sampling, source alpha over inverse source alpha,
// source alpha plus the destination, or no blending. It is the general
// walk's own float positions and integer colour steps, with every choice
// the general walk makes per pixel taken once per triangle, so it writes the
// same bytes.
// Leaves out: untextured triangles, other stage operations and blend
// factors (the general walk draws those).
#include <cmath>

#include "D3DObjects.h"
#include "D3DRaster.h"

namespace D3DHost
{
namespace
{
bool IsArgb32(const ChannelLayout& theLayout)
{
    return theLayout.mBytes == 4 && theLayout.mRed.mShift == 16 && theLayout.mRed.mBits == 8 &&
           theLayout.mGreen.mShift == 8 && theLayout.mGreen.mBits == 8 && theLayout.mBlue.mShift == 0 &&
           theLayout.mBlue.mBits == 8 && theLayout.mAlpha.mShift == 24 && theLayout.mAlpha.mBits == 8;
}
} // namespace

template <bool kLinear, int kBlend> void DeviceObject::WalkModulated(const Triangle& t)
{
    using namespace PixelMath;
    const TLVertex* a = t.a;
    const TLVertex* b = t.b;
    const TLVertex* c = t.c;
    // blue, green, red, alpha at each vertex, as the general walk reads them
    float aDiffuseA[4], aDiffuseB[4], aDiffuseC[4];
    for (int i = 0; i < 4; ++i)
    {
        aDiffuseA[i] = ChannelOfColor(a->diffuse, 8 * i);
        aDiffuseB[i] = ChannelOfColor(b->diffuse, 8 * i);
        aDiffuseC[i] = ChannelOfColor(c->diffuse, 8 * i);
    }
    const DDrawHost::SurfaceObject& aTexture = *mTexture;
    const ChannelLayout& aIn = mTextureLayout;
    const ChannelLayout& aOut = mTargetLayout;
    t.ForEachCoveredWeighted(
        [&](int x, int y, float fa, float fb, float fc)
        {
            int aDiffuse[4], aSource[4];
            for (int i = 0; i < 4; ++i)
            {
                aDiffuse[i] = DiffuseByte(fa * aDiffuseA[i] + fb * aDiffuseB[i] + fc * aDiffuseC[i]);
                aSource[i] = aDiffuse[i] << 8;
            }
            float aU = fa * a->u + fb * b->u + fc * c->u;
            float aV = fa * a->v + fb * b->v + fc * c->v;
            if (std::isfinite(aU) && std::isfinite(aV))
            {
                int aSample[4];
                Sampled(aTexture, aIn, kLinear, std::clamp(aU, 0.0f, 1.0f) * aTexture.mWidth,
                        std::clamp(aV, 0.0f, 1.0f) * aTexture.mHeight, aSample);
                for (int i = 0; i < 4; ++i)
                    aSource[i] = Modulated(aSample[i], aDiffuse[i]);
            }
            int aDest[4] = {0, 0, 0, 0}, aBytes[4];
            if (kBlend != BLEND_NONE)
                BytesOf(ReadRaw(*mTarget, x, y, aOut.mBytes), aOut, aDest);
            BlendBytes(kBlend, aSource, aDest, aBytes);
            WriteRaw(*mTarget, x, y, aOut.mBytes, PixelOf(aBytes, aOut));
        });
}

int DeviceObject::ModulatedBlend() const
{
    if (!mSettings.mFastPaths || mTexture == nullptr)
        return -1;
    if (mStageStates[D3DTSS_COLOROP] != D3DTOP_MODULATE || mStageStates[D3DTSS_ALPHAOP] != D3DTOP_MODULATE)
        return -1;
    auto IsTexture = [](DWORD theArg) { return (theArg & 0xF) == D3DTA_TEXTURE; };
    if (!IsTexture(mStageStates[D3DTSS_COLORARG1]) || IsTexture(mStageStates[D3DTSS_COLORARG2]) ||
        !IsTexture(mStageStates[D3DTSS_ALPHAARG1]) || IsTexture(mStageStates[D3DTSS_ALPHAARG2]))
        return -1;
    if ((mTargetLayout.mBytes != 2 && mTargetLayout.mBytes != 4) ||
        (mTextureLayout.mBytes != 2 && mTextureLayout.mBytes != 4))
        return -1;
    if (!mRenderStates[D3DRENDERSTATE_ALPHABLENDENABLE])
        return BLEND_NONE;
    DWORD aSrc = mRenderStates[D3DRENDERSTATE_SRCBLEND];
    DWORD aDst = mRenderStates[D3DRENDERSTATE_DESTBLEND];
    if (aSrc != D3DBLEND_SRCALPHA || (aDst != D3DBLEND_INVSRCALPHA && aDst != D3DBLEND_ONE))
        return -1;
    return aDst == D3DBLEND_ONE ? BLEND_ADD : BLEND_OVER;
}

bool DeviceObject::DrawModulated(const Triangle& theTriangle)
{
    int aBlend = ModulatedBlend();
    if (aBlend < 0)
        return false;
    bool aLinear =
        mStageStates[D3DTSS_MAGFILTER] == D3DTFG_LINEAR || mStageStates[D3DTSS_MINFILTER] == D3DTFN_LINEAR;
    bool aArgb = IsArgb32(mTargetLayout) && IsArgb32(mTextureLayout);
    if (mSettings.mWideLanes && WalkModulatedWide(theTriangle, aLinear, aBlend, aArgb, *mTexture, mTextureLayout, *mTarget, mTargetLayout))
        return true;
    using Walk = void (DeviceObject::*)(const Triangle&);
    // indexed by linear, blending
    static const Walk kWalks[2][3] = {
        {&DeviceObject::WalkModulated<false, BLEND_NONE>, &DeviceObject::WalkModulated<false, BLEND_OVER>,
         &DeviceObject::WalkModulated<false, BLEND_ADD>},
        {&DeviceObject::WalkModulated<true, BLEND_NONE>, &DeviceObject::WalkModulated<true, BLEND_OVER>,
         &DeviceObject::WalkModulated<true, BLEND_ADD>}};
    (this->*kWalks[aLinear][aBlend])(theTriangle);
    return true;
}
} // namespace D3DHost
