// The 32-bit layouts' blends on eight lanes, used by the row kernels
// (RowSpanKernels.h), and the whole-span kernel for filtered texture-alpha
// spans: eight pixels at a time where the processor has AVX2, each lane the
// exact arithmetic of the per-pixel operation and its layout's blend.
#pragma once

#include <cstdint>

#include "framework/raster/PixelStages.h"
#include "framework/raster/SpanKernels.h"
#include "framework/raster/TriangleTypes.h"

namespace Vesk
{
namespace RasterKernel
{

#ifdef VESK_RASTER_AVX2

// ScaleColour lane by lane, for k up to 256: a colour byte times k fits 16
// bits, so each product is a 16-bit one (red and blue in the two halves of
// a lane, green in the low half, where (g * k) & 0xFF00 is its byte).
__attribute__((target("avx2"))) inline __m256i ScaleColourEight(__m256i c, __m256i k)
{
    __m256i kk = _mm256_or_si256(k, _mm256_slli_epi32(k, 16));
    __m256i rb = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(c, _mm256_set1_epi32(0x00FF00FF)), kk), 8);
    __m256i g = _mm256_and_si256(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(c, 8), _mm256_set1_epi32(0xFF)), k),
                                 _mm256_set1_epi32(0xFF00));
    return _mm256_or_si256(rb, g);
}

// (n * m) >> 24 per lane in 64-bit products; the quotients fit 32 bits.
__attribute__((target("avx2"))) inline __m256i MulShift24Eight(__m256i n, __m256i m)
{
    __m256i anEven = _mm256_srli_epi64(_mm256_mul_epu32(n, m), 24);
    __m256i anOdd = _mm256_mul_epu32(_mm256_srli_epi64(n, 32), _mm256_srli_epi64(m, 32));
    return _mm256_or_si256(anEven, _mm256_slli_epi64(_mm256_srli_epi64(anOdd, 24), 32));
}

// One channel of BlendA8R8G8B8's division, placed back at its byte.
template <int Shift>
__attribute__((target("avx2"))) inline __m256i DividedChannelEight(__m256i P, __m256i D, __m256i da, __m256i e,
                                                                   __m256i m)
{
    const __m256i aByte = _mm256_set1_epi32(0xFF);
    __m256i d = _mm256_and_si256(_mm256_srli_epi32(D, Shift), aByte);
    __m256i p = _mm256_and_si256(_mm256_srli_epi32(P, Shift), aByte);
    __m256i n = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(d, da), 8), e),
                                 _mm256_slli_epi32(p, 8));
    return _mm256_slli_epi32(_mm256_min_epu32(MulShift24Eight(n, m), aByte), Shift);
}

#endif

// BlendX8R8G8B8 on eight lanes.
struct BlendEightX8R8G8B8
{
#ifdef VESK_RASTER_AVX2
    __attribute__((target("avx2"))) static __m256i Blend(__m256i P, __m256i a, __m256i D)
    {
        __m256i aKept = ScaleColourEight(D, _mm256_sub_epi32(_mm256_set1_epi32(255), a));
        return _mm256_or_si256(_mm256_add_epi32(P, aKept), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    }
#endif
};

// BlendA8R8G8B8 on eight lanes, for the blended samples of a span: a of 9
// to 239, so f is never 0, and P no more than (255 * a) >> 8 per channel
// (a texel scaled by a, or a filtered sample), so no quotient over an
// opaque destination passes 255 and its division by f = 256 is a channel
// scaling in place of the reciprocal.
struct BlendEightA8R8G8B8
{
#ifdef VESK_RASTER_AVX2
    __attribute__((target("avx2"))) static __m256i Blend(__m256i P, __m256i a, __m256i D)
    {
        const __m256i aByte = _mm256_set1_epi32(0xFF);
        const __m256i a256 = _mm256_set1_epi32(256);
        __m256i e = _mm256_sub_epi32(a256, a);
        __m256i da = _mm256_srli_epi32(D, 24);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(da, aByte)) == -1)
        {
            // (d * 255) >> 8 is d - 1 for every d but 0: a saturating byte step.
            __m256i aKept = ScaleColourEight(_mm256_subs_epu8(D, _mm256_set1_epi8(1)), e);
            return _mm256_or_si256(_mm256_add_epi32(P, aKept), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
        }
        return Divided(P, a, D);
    }

    // The division itself, right for every a whose f is not 0.
    __attribute__((target("avx2"))) static __m256i Divided(__m256i P, __m256i a, __m256i D)
    {
        const __m256i a256 = _mm256_set1_epi32(256);
        __m256i e = _mm256_sub_epi32(a256, a);
        __m256i da = _mm256_srli_epi32(D, 24);
        __m256i f = _mm256_sub_epi32(a256, _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(a256, da), e), 8));
        __m256i m = _mm256_i32gather_epi32(reinterpret_cast<const int*>(RasterStage::kReciprocals.mOf), f, 4);
        __m256i aColour = _mm256_or_si256(DividedChannelEight<16>(P, D, da, e, m),
                                          _mm256_or_si256(DividedChannelEight<8>(P, D, da, e, m),
                                                          DividedChannelEight<0>(P, D, da, e, m)));
        return _mm256_or_si256(_mm256_slli_epi32(_mm256_sub_epi32(f, _mm256_set1_epi32(1)), 24), aColour);
    }
#endif
};

#ifdef VESK_RASTER_AVX2

// One group of filtered OpTextureAlpha<L, Bilinear>: samples of alpha 8
// or less are skipped, 240 or more stored opaque, the rest blended by Blend.
template <class Blend> __attribute__((target("avx2"))) inline void FilteredAlphaEight(uint32_t* p, __m256i q)
{
    const __m256i anOpaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    __m256i a = _mm256_srli_epi32(q, 24);
    __m256i aDrawn = _mm256_cmpgt_epi32(a, _mm256_set1_epi32(8));
    __m256i anOpaqueLanes = _mm256_cmpgt_epi32(a, _mm256_set1_epi32(239));
    int aDrawnBits = _mm256_movemask_epi8(aDrawn);
    if (aDrawnBits == 0)
        return;
    __m256i aStored = _mm256_or_si256(q, anOpaque);
    if (aDrawnBits == -1 && _mm256_movemask_epi8(anOpaqueLanes) == -1)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), aStored);
        return;
    }
    __m256i D = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    if (_mm256_movemask_epi8(_mm256_andnot_si256(anOpaqueLanes, aDrawn)) != 0)
    {
        // A filtered sample's colour is already weighted by its alpha.
        __m256i P = _mm256_andnot_si256(anOpaque, q);
        aStored = _mm256_blendv_epi8(Blend::Blend(P, a, D), aStored, anOpaqueLanes);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(D, aStored, aDrawn));
}

// The span's whole groups of eight; the caller draws the rest.
template <class Blend>
__attribute__((target("avx2"))) inline int64_t TextureAlphaBilinearAvx2(uint32_t* p, int64_t n, uint32_t u,
                                                                         uint32_t v, uint32_t du, uint32_t dv,
                                                                         const TriTexture& t)
{
    int64_t aDone = 0;
    for (; n - aDone >= 8; aDone += 8, u += du * 8, v += dv * 8)
    {
        uint32_t aSamples[8];
        FetchBilinearAvx2(t, u, v, du, dv, aSamples);
        FilteredAlphaEight<Blend>(p + aDone, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aSamples)));
    }
    return aDone;
}

#endif

// How many of the filtered span's first pixels were drawn: none where the
// processor lacks AVX2 (or the texture is too large for gather offsets).
// The caller draws the rest pixel by pixel.
template <class Blend>
inline int64_t FilteredAlphaSpan(uint32_t* p, int64_t n, int32_t u, int32_t v, int32_t du, int32_t dv,
                                 const TriTexture& t)
{
#ifdef VESK_RASTER_AVX2
    if (t.count >= 0 && HasAvx2())
        return TextureAlphaBilinearAvx2<Blend>(p, n, static_cast<uint32_t>(u), static_cast<uint32_t>(v),
                                               static_cast<uint32_t>(du), static_cast<uint32_t>(dv), t);
#endif
    (void)p, (void)n, (void)u, (void)v, (void)du, (void)dv, (void)t;
    return 0;
}

} // namespace RasterKernel
} // namespace Vesk
