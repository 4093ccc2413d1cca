// Covers: the software device's pixel loop for the triangles the renderer
// draws most once its quads are left aside: a texture modulated by the
// diffuse colour in both colour and alpha (stage 0 as the renderer sets it
// up), point or bilinear sampling, source alpha over inverse source alpha,
// source alpha plus the destination, or no blending. It is the general
// walk's own arithmetic in the same float operations, its four channels
// side by side in one register (each lane takes the very operations the
// general walk takes on its channel), with every choice the general walk
// makes per pixel taken once per triangle, so it writes the same bytes.
// Leaves out: untextured triangles, other stage operations and blend
// factors (the general walk draws those).
#include <emmintrin.h>

#include <cmath>
#include <cstring>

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

// A pixel as four floats 0..255, lanes blue, green, red, alpha (255 where
// the layout has no alpha).
template <bool kArgb>
[[gnu::always_inline]] inline __m128 Lanes(DWORD thePixel, const ChannelLayout& theLayout)
{
    if (kArgb)
    {
        __m128i aZero = _mm_setzero_si128();
        __m128i aWords = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(thePixel)), aZero);
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(aWords, aZero));
    }
    return _mm_cvtepi32_ps(
        _mm_setr_epi32(ExpandByte(thePixel, theLayout.mBlue), ExpandByte(thePixel, theLayout.mGreen),
                       ExpandByte(thePixel, theLayout.mRed), ExpandByte(thePixel, theLayout.mAlpha)));
}

// As Pack on each lane: a half added, truncated, kept to 0..255.
template <bool kArgb>
[[gnu::always_inline]] inline DWORD Packed(__m128 theValue, const ChannelLayout& theLayout)
{
    __m128i aBytes = _mm_cvttps_epi32(_mm_add_ps(theValue, _mm_set1_ps(0.5f)));
    aBytes = _mm_packs_epi32(aBytes, aBytes);
    aBytes = _mm_packus_epi16(aBytes, aBytes);
    DWORD aValue = static_cast<DWORD>(_mm_cvtsi128_si32(aBytes));
    if (kArgb)
        return aValue;
    return PackByte(aValue & 0xFF, theLayout.mBlue) | PackByte((aValue >> 8) & 0xFF, theLayout.mGreen) |
           PackByte((aValue >> 16) & 0xFF, theLayout.mRed) | PackByte(aValue >> 24, theLayout.mAlpha);
}

// std::floor of a float well inside the int range, as an int: the same
// value, without the library call the baseline instruction set needs.
[[gnu::always_inline]] inline int FloorOf(float theValue)
{
    int aTruncated = static_cast<int>(theValue);
    return aTruncated - (theValue < static_cast<float>(aTruncated) ? 1 : 0);
}

template <bool kArgb>
[[gnu::always_inline]] inline __m128 TexelLanes(const DDrawHost::SurfaceObject& theSurface,
                                                const ChannelLayout& theLayout, int theX, int theY)
{
    theX = std::clamp(theX, 0, theSurface.mWidth - 1);
    theY = std::clamp(theY, 0, theSurface.mHeight - 1);
    return Lanes<kArgb>(ReadRaw(theSurface, theX, theY, kArgb ? 4 : theLayout.mBytes), theLayout);
}
} // namespace

template <bool kLinear, int kBlend, bool kArgb> void DeviceObject::WalkModulated(const Triangle& t)
{
    const TLVertex* a = t.a;
    const TLVertex* b = t.b;
    const TLVertex* c = t.c;
    // the diffuse colours as the general walk reads them, in the same lanes
    static const ChannelLayout kDiffuse = {{16, 8}, {8, 8}, {0, 8}, {24, 8}, 4};
    const __m128 aDiffuseA = Lanes<true>(a->diffuse, kDiffuse), aDiffuseB = Lanes<true>(b->diffuse, kDiffuse),
                 aDiffuseC = Lanes<true>(c->diffuse, kDiffuse);
    const __m128 k255 = _mm_set1_ps(255.0f), kOne = _mm_set1_ps(1.0f);
    const DDrawHost::SurfaceObject& aTexture = *mTexture;
    const ChannelLayout& aIn = mTextureLayout;
    const ChannelLayout& aOut = mTargetLayout;
    const int aOutBytes = kArgb ? 4 : aOut.mBytes;
    t.ForEachCoveredWeighted(
        [&](int x, int y, float fa, float fb, float fc)
        {
            __m128 aDiffuse = _mm_add_ps(
                _mm_add_ps(_mm_mul_ps(_mm_set1_ps(fa), aDiffuseA), _mm_mul_ps(_mm_set1_ps(fb), aDiffuseB)),
                _mm_mul_ps(_mm_set1_ps(fc), aDiffuseC));
            float aU = fa * a->u + fb * b->u + fc * c->u;
            float aV = fa * a->v + fb * b->v + fc * c->v;
            __m128 aSource = aDiffuse;
            if (std::isfinite(aU) && std::isfinite(aV))
            {
                float aX = std::clamp(aU, 0.0f, 1.0f) * aTexture.mWidth;
                float aY = std::clamp(aV, 0.0f, 1.0f) * aTexture.mHeight;
                __m128 aTexel;
                if (!kLinear)
                    aTexel = TexelLanes<kArgb>(aTexture, aIn, FloorOf(aX), FloorOf(aY));
                else
                {
                    aX -= 0.5f;
                    aY -= 0.5f;
                    int aX0 = FloorOf(aX);
                    int aY0 = FloorOf(aY);
                    __m128 fx = _mm_set1_ps(aX - aX0);
                    __m128 fy = _mm_set1_ps(aY - aY0);
                    __m128 gx = _mm_sub_ps(kOne, fx), gy = _mm_sub_ps(kOne, fy);
                    __m128 p00 = TexelLanes<kArgb>(aTexture, aIn, aX0, aY0);
                    __m128 p10 = TexelLanes<kArgb>(aTexture, aIn, aX0 + 1, aY0);
                    __m128 p01 = TexelLanes<kArgb>(aTexture, aIn, aX0, aY0 + 1);
                    __m128 p11 = TexelLanes<kArgb>(aTexture, aIn, aX0 + 1, aY0 + 1);
                    aTexel = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(p00, gx), _mm_mul_ps(p10, fx)), gy),
                                        _mm_mul_ps(_mm_add_ps(_mm_mul_ps(p01, gx), _mm_mul_ps(p11, fx)), fy));
                }
                aSource = _mm_div_ps(_mm_mul_ps(aTexel, aDiffuse), k255);
            }
            if (kBlend != BLEND_NONE)
            {
                float aAlpha = _mm_cvtss_f32(_mm_shuffle_ps(aSource, aSource, _MM_SHUFFLE(3, 3, 3, 3)));
                __m128 aS = _mm_set1_ps(aAlpha / 255.0f);
                __m128 aD = kBlend == BLEND_OVER ? _mm_set1_ps(1.0f - aAlpha / 255.0f) : kOne;
                __m128 aDest = Lanes<kArgb>(ReadRaw(*mTarget, x, y, aOutBytes), aOut);
                aSource = _mm_min_ps(_mm_add_ps(_mm_mul_ps(aSource, aS), _mm_mul_ps(aDest, aD)), k255);
            }
            WriteRaw(*mTarget, x, y, aOutBytes, Packed<kArgb>(aSource, aOut));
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
    // indexed by linear, blending, 32-bit layouts
    static const Walk kWalks[2][3][2] = {{{&DeviceObject::WalkModulated<false, BLEND_NONE, false>,
                                           &DeviceObject::WalkModulated<false, BLEND_NONE, true>},
                                          {&DeviceObject::WalkModulated<false, BLEND_OVER, false>,
                                           &DeviceObject::WalkModulated<false, BLEND_OVER, true>},
                                          {&DeviceObject::WalkModulated<false, BLEND_ADD, false>,
                                           &DeviceObject::WalkModulated<false, BLEND_ADD, true>}},
                                         {{&DeviceObject::WalkModulated<true, BLEND_NONE, false>,
                                           &DeviceObject::WalkModulated<true, BLEND_NONE, true>},
                                          {&DeviceObject::WalkModulated<true, BLEND_OVER, false>,
                                           &DeviceObject::WalkModulated<true, BLEND_OVER, true>},
                                          {&DeviceObject::WalkModulated<true, BLEND_ADD, false>,
                                           &DeviceObject::WalkModulated<true, BLEND_ADD, true>}}};
    (this->*kWalks[aLinear][aBlend][aArgb])(theTriangle);
    return true;
}
} // namespace D3DHost
