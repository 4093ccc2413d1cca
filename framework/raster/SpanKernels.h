// Whole-span kernels for the hottest routine, the opaque nearest 32-bit
// span: eight pixels at a time where the processor has AVX2, the plain loop
// elsewhere. Both give exactly the pixels of FetchNearest.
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

inline void OpaqueNearestScalar(uint32_t* p, int64_t n, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                                const TriTexture& t)
{
    for (; n > 0; --n, ++p, u += du, v += dv)
        *p = RasterStage::FetchNearest(t, static_cast<int32_t>(u), static_cast<int32_t>(v)) | 0xFF000000u;
}

#ifdef VESK_RASTER_AVX2

__attribute__((target("avx2"))) inline void OpaqueNearestAvx2(uint32_t* p, int64_t n, uint32_t u, uint32_t v,
                                                               uint32_t du, uint32_t dv, const TriTexture& t)
{
    const __m256i aLanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i aU = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                  _mm256_mullo_epi32(aLanes, _mm256_set1_epi32(static_cast<int>(du))));
    __m256i aV = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                  _mm256_mullo_epi32(aLanes, _mm256_set1_epi32(static_cast<int>(dv))));
    const __m256i aStepU = _mm256_set1_epi32(static_cast<int>(du * 8));
    const __m256i aStepV = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i aWidth = _mm256_set1_epi32(t.width);
    // Unsigned index < count as a signed compare of both biased by 2^31.
    const __m256i aBias = _mm256_set1_epi32(INT32_MIN);
    const __m256i aCount = _mm256_xor_si256(_mm256_set1_epi32(t.count), aBias);
    const __m256i anOpaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const int* aPixels = reinterpret_cast<const int*>(t.pixels);
    int64_t aDone = 0;
    for (; n - aDone >= 8; aDone += 8)
    {
        __m256i anIndex = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(aV, 16), aWidth),
                                           _mm256_srli_epi32(aU, 16));
        __m256i anInside = _mm256_cmpgt_epi32(aCount, _mm256_xor_si256(anIndex, aBias));
        __m256i aTexels = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), aPixels, anIndex, anInside, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + aDone), _mm256_or_si256(aTexels, anOpaque));
        aU = _mm256_add_epi32(aU, aStepU);
        aV = _mm256_add_epi32(aV, aStepV);
    }
    uint32_t aSteps = static_cast<uint32_t>(aDone);
    OpaqueNearestScalar(p + aDone, n - aDone, u + du * aSteps, v + dv * aSteps, du, dv, t);
}

inline bool HasAvx2()
{
    static const bool kHas = __builtin_cpu_supports("avx2");
    return kHas;
}

#endif

inline void OpaqueNearestSpan(uint32_t* p, int64_t n, int32_t u, int32_t v, int32_t du, int32_t dv,
                              const TriTexture& t)
{
#ifdef VESK_RASTER_AVX2
    // Indices of 2^31 and more would read as negative gather offsets; such
    // textures keep the plain loop.
    if (n >= 8 && t.count >= 0 && HasAvx2())
    {
        OpaqueNearestAvx2(p, n, static_cast<uint32_t>(u), static_cast<uint32_t>(v), static_cast<uint32_t>(du),
                          static_cast<uint32_t>(dv), t);
        return;
    }
#endif
    OpaqueNearestScalar(p, n, static_cast<uint32_t>(u), static_cast<uint32_t>(v), static_cast<uint32_t>(du),
                        static_cast<uint32_t>(dv), t);
}

} // namespace RasterKernel
} // namespace Vesk
