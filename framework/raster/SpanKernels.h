// Whole-span kernels for the hottest routines, the opaque nearest spans:
// eight pixels at a time where the processor has AVX2, the plain loop
// elsewhere. Both give exactly the pixels of FetchNearest and the packs.
#pragma once

#include <cstdint>

#include "framework/raster/PixelStages.h"
#include "framework/raster/TriangleTypes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VESK_RASTER_AVX2 1
#endif

namespace Vesk
{
namespace RasterKernel
{

// What an opaque nearest span stores per texel, in scalar and AVX2 form.
struct Store32
{
    typedef uint32_t Pixel;
    static Pixel Scalar(uint32_t t) { return t | 0xFF000000u; }
};
struct Store565
{
    typedef uint16_t Pixel;
    static Pixel Scalar(uint32_t t) { return RasterStage::PackR5G6B5(t); }
};
struct Store555
{
    typedef uint16_t Pixel;
    static Pixel Scalar(uint32_t t) { return RasterStage::PackX1R5G5B5(t); }
};

template <class Store>
inline void OpaqueNearestScalar(typename Store::Pixel* p, int64_t n, uint32_t u, uint32_t v, uint32_t du,
                                uint32_t dv, const TriTexture& t)
{
    for (; n > 0; --n, ++p, u += du, v += dv)
        *p = Store::Scalar(RasterStage::FetchNearest(t, static_cast<int32_t>(u), static_cast<int32_t>(v)));
}

#ifdef VESK_RASTER_AVX2

__attribute__((target("avx2"))) inline void StoreEight(uint32_t* p, __m256i t, Store32)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_or_si256(t, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

// Eight packed 16-bit pixels from eight 32-bit lanes of at most 0xFFFF.
__attribute__((target("avx2"))) inline void StoreSixteen(uint16_t* p, __m256i thePacked)
{
    __m256i aNarrow = _mm256_permute4x64_epi64(_mm256_packus_epi32(thePacked, thePacked), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(aNarrow));
}

__attribute__((target("avx2"))) inline void StoreEight(uint16_t* p, __m256i t, Store565)
{
    __m256i r = _mm256_and_si256(_mm256_srli_epi32(t, 8), _mm256_set1_epi32(0xF800));
    __m256i g = _mm256_and_si256(_mm256_srli_epi32(t, 5), _mm256_set1_epi32(0x07E0));
    __m256i b = _mm256_and_si256(_mm256_srli_epi32(t, 3), _mm256_set1_epi32(0x001F));
    StoreSixteen(p, _mm256_or_si256(_mm256_or_si256(r, g), b));
}

__attribute__((target("avx2"))) inline void StoreEight(uint16_t* p, __m256i t, Store555)
{
    __m256i r = _mm256_and_si256(_mm256_srli_epi32(t, 9), _mm256_set1_epi32(0x7C00));
    __m256i g = _mm256_and_si256(_mm256_srli_epi32(t, 6), _mm256_set1_epi32(0x03E0));
    __m256i b = _mm256_and_si256(_mm256_srli_epi32(t, 3), _mm256_set1_epi32(0x001F));
    StoreSixteen(p, _mm256_or_si256(_mm256_or_si256(r, g), b));
}

// The nearest texels of eight pixels stepping by (du, dv), group after
// group: the lanes of FetchNearest.
struct NearestEight
{
    __m256i mU, mV, mStepU, mStepV, mWidth, mBias, mCount;
    const int* mPixels;

    __attribute__((target("avx2"))) NearestEight(const TriTexture& t, uint32_t u, uint32_t v, uint32_t du,
                                                 uint32_t dv)
    {
        const __m256i aLanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        mU = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                              _mm256_mullo_epi32(aLanes, _mm256_set1_epi32(static_cast<int>(du))));
        mV = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                              _mm256_mullo_epi32(aLanes, _mm256_set1_epi32(static_cast<int>(dv))));
        mStepU = _mm256_set1_epi32(static_cast<int>(du * 8));
        mStepV = _mm256_set1_epi32(static_cast<int>(dv * 8));
        mWidth = _mm256_set1_epi32(t.width);
        // Unsigned index < count as a signed compare of both biased by 2^31.
        mBias = _mm256_set1_epi32(INT32_MIN);
        mCount = _mm256_xor_si256(_mm256_set1_epi32(t.count), mBias);
        mPixels = reinterpret_cast<const int*>(t.pixels);
    }

    // The next group's texels; 0 outside the texture and in lanes not set
    // in theLanes, which are never read.
    __attribute__((target("avx2"))) __m256i Next(__m256i theLanes) { return Gather(NextIndices(), theLanes); }

    // The next group's texel indices, unchecked, as FetchNearest makes them.
    __attribute__((target("avx2"))) __m256i NextIndices()
    {
        __m256i anIndex = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(mV, 16), mWidth),
                                           _mm256_srli_epi32(mU, 16));
        mU = _mm256_add_epi32(mU, mStepU);
        mV = _mm256_add_epi32(mV, mStepV);
        return anIndex;
    }

    __attribute__((target("avx2"))) __m256i Gather(__m256i theIndices, __m256i theLanes) const
    {
        __m256i anInside = _mm256_and_si256(_mm256_cmpgt_epi32(mCount, _mm256_xor_si256(theIndices, mBias)), theLanes);
        return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), mPixels, theIndices, anInside, 4);
    }
};

template <class Store>
__attribute__((target("avx2"))) inline void OpaqueNearestAvx2(typename Store::Pixel* p, int64_t n, uint32_t u,
                                                               uint32_t v, uint32_t du, uint32_t dv,
                                                               const TriTexture& t)
{
    NearestEight aTexels(t, u, v, du, dv);
    const __m256i anAll = _mm256_set1_epi32(-1);
    int64_t aDone = 0;
    for (; n - aDone >= 8; aDone += 8)
        StoreEight(p + aDone, aTexels.Next(anAll), Store());
    uint32_t aSteps = static_cast<uint32_t>(aDone);
    OpaqueNearestScalar<Store>(p + aDone, n - aDone, u + du * aSteps, v + dv * aSteps, du, dv, t);
}

// FetchBilinear for eight pixels stepping by (du, dv): every step is the
// 32-bit arithmetic of the scalar fetch, lane by lane.
__attribute__((target("avx2"))) inline void FetchBilinearAvx2(const TriTexture& t, uint32_t u, uint32_t v,
                                                              uint32_t du, uint32_t dv, uint32_t* theSamples)
{
    const __m256i aLanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i aHalf = _mm256_set1_epi32(0x8000);
    __m256i uu = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                                   _mm256_mullo_epi32(aLanes, _mm256_set1_epi32(static_cast<int>(du)))),
                                  aHalf);
    __m256i vv = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                                   _mm256_mullo_epi32(aLanes, _mm256_set1_epi32(static_cast<int>(dv)))),
                                  aHalf);
    const __m256i aWidth = _mm256_set1_epi32(t.width);
    const __m256i aOne = _mm256_set1_epi32(1);
    const __m256i aBias = _mm256_set1_epi32(INT32_MIN);
    const __m256i aCount = _mm256_xor_si256(_mm256_set1_epi32(t.count), aBias);
    const int* aPixels = reinterpret_cast<const int*>(t.pixels);

    __m256i anIndex = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), aWidth), _mm256_srai_epi32(uu, 16));
    __m256i anIndices[4] = {anIndex, _mm256_add_epi32(anIndex, aOne), _mm256_add_epi32(anIndex, aWidth),
                            _mm256_add_epi32(_mm256_add_epi32(anIndex, aWidth), aOne)};
    __m256i aTaps[4];
    for (int k = 0; k < 4; ++k)
    {
        __m256i anInside = _mm256_cmpgt_epi32(aCount, _mm256_xor_si256(anIndices[k], aBias));
        aTaps[k] = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), aPixels, anIndices[k], anInside, 4);
    }

    const __m256i aFracMask = _mm256_set1_epi32(0xFFFE);
    const __m256i anUnit = _mm256_set1_epi32(0x10000);
    __m256i fu = _mm256_add_epi32(_mm256_and_si256(uu, aFracMask), aOne);
    __m256i fv = _mm256_add_epi32(_mm256_and_si256(vv, aFracMask), aOne);
    __m256i gu = _mm256_sub_epi32(anUnit, fu);
    __m256i gv = _mm256_sub_epi32(anUnit, fv);
    __m256i anAreas[4] = {_mm256_mullo_epi32(gu, gv), _mm256_mullo_epi32(gv, fu), _mm256_mullo_epi32(gu, fv),
                          _mm256_mullo_epi32(fu, fv)};
    __m256i anAlpha = _mm256_setzero_si256();
    __m256i aRedBlue = _mm256_setzero_si256();
    __m256i aGreen = _mm256_setzero_si256();
    const __m256i aRBMask = _mm256_set1_epi32(0x00FF00FF);
    const __m256i aGMask = _mm256_set1_epi32(0x0000FF00);
    for (int k = 0; k < 4; ++k)
    {
        __m256i w = _mm256_srli_epi32(
            _mm256_mullo_epi32(_mm256_srli_epi32(anAreas[k], 16), _mm256_srli_epi32(aTaps[k], 24)), 16);
        anAlpha = _mm256_add_epi32(anAlpha, w);
        aRedBlue = _mm256_add_epi32(aRedBlue, _mm256_mullo_epi32(_mm256_and_si256(aTaps[k], aRBMask), w));
        aGreen = _mm256_add_epi32(aGreen, _mm256_mullo_epi32(_mm256_and_si256(aTaps[k], aGMask), w));
    }
    __m256i q = _mm256_or_si256(_mm256_slli_epi32(anAlpha, 24),
                                _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(aRedBlue, 8), aRBMask),
                                                _mm256_and_si256(_mm256_srli_epi32(aGreen, 8), aGMask)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(theSamples), q);
}

inline bool HasAvx2()
{
    static const bool kHas = __builtin_cpu_supports("avx2");
    return kHas;
}

#endif

template <class Store>
inline void OpaqueNearestSpan(typename Store::Pixel* p, int64_t n, int32_t u, int32_t v, int32_t du, int32_t dv,
                              const TriTexture& t)
{
#ifdef VESK_RASTER_AVX2
    // Indices of 2^31 and more would read as negative gather offsets; such
    // textures keep the plain loop.
    if (n >= 8 && t.count >= 0 && HasAvx2())
    {
        OpaqueNearestAvx2<Store>(p, n, static_cast<uint32_t>(u), static_cast<uint32_t>(v),
                                 static_cast<uint32_t>(du), static_cast<uint32_t>(dv), t);
        return;
    }
#endif
    OpaqueNearestScalar<Store>(p, n, static_cast<uint32_t>(u), static_cast<uint32_t>(v), static_cast<uint32_t>(du),
                               static_cast<uint32_t>(dv), t);
}

// False where the processor lacks AVX2 (or the texture is too large for
// gather offsets): the caller then fetches pixel by pixel.
inline bool FetchBilinearEight(const TriTexture& t, int32_t u, int32_t v, int32_t du, int32_t dv,
                               uint32_t* theSamples)
{
#ifdef VESK_RASTER_AVX2
    if (t.count >= 0 && HasAvx2())
    {
        FetchBilinearAvx2(t, static_cast<uint32_t>(u), static_cast<uint32_t>(v), static_cast<uint32_t>(du),
                          static_cast<uint32_t>(dv), theSamples);
        return true;
    }
#endif
    (void)t, (void)u, (void)v, (void)du, (void)dv, (void)theSamples;
    return false;
}

} // namespace RasterKernel
} // namespace Vesk
