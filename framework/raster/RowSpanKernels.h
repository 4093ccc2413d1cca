// Whole-span kernels of the nearest texture-alpha and tinted texture-alpha
// routines, eight pixels at a time where the processor has AVX2, each lane
// the exact arithmetic of the per-pixel operation in every layout. Spans
// that read a single texel row (upright pictures, plain, stretched or
// mirrored) find the row once and read their texels straight from it: one
// load where the columns are neighbours or a step is at most a column, two
// loads where a step is at most two columns, a gather of that row
// otherwise. Other spans gather their texels as the per-pixel fetch reads
// them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/raster/AlphaSpanKernels.h"
#include "framework/raster/PixelStages.h"
#include "framework/raster/SpanKernels.h"
#include "framework/raster/TriangleTypes.h"

namespace Vesk
{
namespace RasterKernel
{

// A span of n pixels from (u, v) stepping by (du, dv) whose every texel
// FetchNearest reads from one texture row, each column inside it: the row,
// and whether column k is the first column plus k.
struct TexelRow
{
    const uint32_t* mRow;
    int64_t mReadable; // texels from the row's start to the texture's end
    int32_t mU, mStepU;
    bool mNeighbours;
};

inline bool FindTexelRow(const TriTexture& t, int32_t u, int32_t v, int32_t du, int32_t dv, int64_t n,
                         TexelRow& theRow)
{
    if (n <= 0 || t.width <= 0 || t.count <= 0)
        return false;
    // The walk adds its steps in 32 bits. Both ends, taken in 64 bits,
    // inside the texture mean no step wrapped, and every place between
    // them on the straight line lies inside too.
    int64_t v0 = v, vN = v + (n - 1) * int64_t(dv);
    int64_t u0 = u, uN = u + (n - 1) * int64_t(du);
    if (v0 < 0 || vN < 0 || (v0 >> 16) != (vN >> 16) || (v0 >> 16) * int64_t(t.width) >= t.count)
        return false;
    int64_t aRowEnd = int64_t(t.width) << 16;
    if (u0 < 0 || uN < 0 || u0 >= aRowEnd || uN >= aRowEnd)
        return false;
    theRow.mRow = t.pixels + (v0 >> 16) * int64_t(t.width);
    theRow.mReadable = t.count - (v0 >> 16) * int64_t(t.width);
    theRow.mU = u;
    theRow.mStepU = du;
    // (column k) - k moves one way along the span: equal at both ends, it
    // is equal throughout.
    theRow.mNeighbours = (uN >> 16) == (u0 >> 16) + n - 1;
    return true;
}

// How many of the n pixels from v, stepping by dv, lie in v's texel row
// (at least one).
inline int64_t RunInOneRow(int32_t v, int32_t dv, int64_t n)
{
    int64_t aLow = (int64_t(v) >> 16) * 65536, m = n; // v may be negative
    if (dv > 0)
        m = (aLow + 0x10000 - v + dv - 1) / dv;
    else if (dv < 0)
        m = (v - aLow) / -int64_t(dv) + 1;
    return m < 1 ? 1 : m > n ? n : m;
}

// The tint of the tinted routines, usable by the lanes when every field is
// a channel value.
struct RowTint
{
    uint32_t mRed, mGreen, mBlue, mAlpha;
    bool Fits() const { return (mRed | mGreen | mBlue | mAlpha) <= 255; }
};

#ifdef VESK_RASTER_AVX2

// The spans' texels and destination pixels this many pixels on are fetched
// ahead of their group (hints only: any address may be named, none is
// read). Far enough for memory, near enough to stay inside most spans.
const uint32_t kPixelsAhead = 128;

// The texels of pixels k .. k + 7 of a span in one row; lanes outside
// theLanes read 0, which every routine here leaves alone.
struct RowEight
{
    const int* mRow;
    const int* mFirst;
    int64_t mReadable;
    __m256i mU, mStepU;
    bool mNeighbours;
    // The columns eight pixels can span: at most eight when a step is at
    // most one column, at most sixteen when it is at most two (one or two
    // loads and shuffles), 0 where the group is gathered.
    int mWindow;
    // How far ahead the texels kPixelsAhead pixels on lie, in columns: the
    // rows of a shrunk picture outrun what the processor fetches by itself.
    int64_t mAhead;

    __attribute__((target("avx2"))) explicit RowEight(const TexelRow& r)
        : mRow(reinterpret_cast<const int*>(r.mRow)), mFirst(mRow + (static_cast<uint32_t>(r.mU) >> 16)),
          mReadable(r.mReadable),
          mU(_mm256_add_epi32(_mm256_set1_epi32(r.mU), _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                                          _mm256_set1_epi32(r.mStepU)))),
          mStepU(_mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(r.mStepU) * 8u))),
          mNeighbours(r.mNeighbours), mWindow(Window(r.mStepU)), mAhead((int64_t(r.mStepU) * kPixelsAhead) >> 16)
    {
    }

    // Seven steps of at most k columns, from anywhere in a column, reach at
    // most 7k columns further.
    static int Window(int32_t theStep)
    {
        if (theStep >= -0x10000 && theStep <= 0x10000)
            return 8;
        return theStep >= -0x20000 && theStep <= 0x20000 ? 16 : 0;
    }

    __attribute__((target("avx2"))) __m256i Next(int64_t k, __m256i theLanes, bool theWhole)
    {
        __m256i q;
        if (mNeighbours)
        {
            _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(mFirst + k) + kPixelsAhead * 4),
                         _MM_HINT_T0);
            q = theWhole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mFirst + k))
                         : _mm256_maskload_epi32(mFirst + k, theLanes);
        }
        else
        {
            __m256i aColumns = _mm256_srli_epi32(mU, 16);
            // In a whole group every column lies in the row; the lowest is
            // at one end.
            int aLowest = std::min(_mm256_cvtsi256_si32(aColumns), _mm256_extract_epi32(aColumns, 7));
            _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(mRow) +
                                                       static_cast<uintptr_t>((aLowest + mAhead) * 4)),
                         _MM_HINT_T0);
            if (theWhole && mWindow != 0 && aLowest + int64_t(mWindow) <= mReadable)
            {
                const int* aFrom = mRow + aLowest;
                __m256i anOffsets = _mm256_sub_epi32(aColumns, _mm256_set1_epi32(aLowest));
                q = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(aFrom)), anOffsets);
                // The shuffle reads the offsets' low three bits; offsets of
                // 8 to 15 take the next eight columns.
                if (mWindow == 16)
                    q = _mm256_blendv_epi8(
                        q,
                        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(aFrom + 8)),
                                                    anOffsets),
                        _mm256_cmpgt_epi32(anOffsets, _mm256_set1_epi32(7)));
            }
            else
                q = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), mRow, aColumns, theLanes, 4);
        }
        mU = _mm256_add_epi32(mU, mStepU);
        return q;
    }
};

// What a routine makes of eight texels: the lanes it draws, the opaque
// ones, the colour and the alpha of the blend (which weights the colour
// by that alpha).
struct ShadedEight
{
    __m256i mDrawn, mOpaque, mColour, mAlpha;
};

// OpTextureAlpha's texel: drawn above alpha 8, opaque from 240.
struct ShadeTextureAlpha
{
    __attribute__((target("avx2"))) ShadedEight Shade(__m256i q) const
    {
        ShadedEight s;
        s.mAlpha = _mm256_srli_epi32(q, 24);
        s.mDrawn = _mm256_cmpgt_epi32(s.mAlpha, _mm256_set1_epi32(8));
        s.mOpaque = _mm256_cmpgt_epi32(s.mAlpha, _mm256_set1_epi32(239));
        s.mColour = q;
        return s;
    }
};

// OpTintAlpha's texel: ModulateColour by the tint, alpha the tint's alpha
// times the texel's.
struct ShadeTintAlpha
{
    __m256i mRedBlue, mGreen, mTintAlpha;

    __attribute__((target("avx2"))) explicit ShadeTintAlpha(const RowTint& c)
        : mRedBlue(_mm256_set1_epi32(static_cast<int>(c.mRed << 16 | c.mBlue))),
          mGreen(_mm256_set1_epi32(static_cast<int>(c.mGreen))), mTintAlpha(_mm256_set1_epi32(static_cast<int>(c.mAlpha)))
    {
    }

    __attribute__((target("avx2"))) ShadedEight Shade(__m256i q) const
    {
        ShadedEight s;
        __m256i aTexAlpha = _mm256_srli_epi32(q, 24);
        s.mDrawn = _mm256_cmpgt_epi32(aTexAlpha, _mm256_set1_epi32(8));
        // Channel times tint channel fits 16 bits: red and blue in the two
        // halves of each lane, green in the low half.
        __m256i rb = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(q, _mm256_set1_epi32(0x00FF00FF)), mRedBlue), 8);
        __m256i g = _mm256_srli_epi16(
            _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(q, 8), _mm256_set1_epi32(0xFF)), mGreen), 8);
        s.mColour = _mm256_or_si256(rb, _mm256_slli_epi32(g, 8));
        s.mAlpha = _mm256_srli_epi32(_mm256_mullo_epi16(mTintAlpha, aTexAlpha), 8); // fits 16 bits
        s.mOpaque = _mm256_cmpgt_epi32(s.mAlpha, _mm256_set1_epi32(239));
        return s;
    }
};

// ---- the destination layouts on eight lanes ----

template <class BlendLanes> struct Lanes32
{
    typedef uint32_t Pixel;
    __attribute__((target("avx2"))) static __m256i Load(const uint32_t* p, __m256i theLanes, bool theWhole)
    {
        return theWhole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
                        : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), theLanes);
    }
    __attribute__((target("avx2"))) static void Store(uint32_t* p, __m256i c, __m256i theLanes, bool theWhole)
    {
        if (theWhole)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), c);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(p), theLanes, c);
    }
    __attribute__((target("avx2"))) static __m256i Opaque(__m256i c)
    {
        return _mm256_or_si256(c, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    }
    __attribute__((target("avx2"))) static __m256i Blend(__m256i P, __m256i a, __m256i D)
    {
        return BlendLanes::Blend(P, a, D);
    }
};

// BlendA8R8G8B8 for any alpha up to 239. Alpha 0 leaves an opaque pixel's
// alpha at 254, so it takes the division, and over a clear pixel (f of 0)
// leaves the pixel as it is.
struct BlendEightA8R8G8B8Any
{
    __attribute__((target("avx2"))) static __m256i Blend(__m256i P, __m256i a, __m256i D)
    {
        const __m256i aZero = _mm256_setzero_si256();
        __m256i aNone = _mm256_cmpeq_epi32(a, aZero);
        if (_mm256_movemask_epi8(aNone) == 0)
            return BlendEightA8R8G8B8::Blend(P, a, D);
        __m256i aKept = _mm256_and_si256(aNone, _mm256_cmpeq_epi32(_mm256_srli_epi32(D, 24), aZero));
        return _mm256_blendv_epi8(BlendEightA8R8G8B8::Divided(P, a, D), D, aKept);
    }
};

// The 16-bit layouts: the pack and the blend of PixelStages, per lane.
template <uint32_t RedBlue, uint32_t Green, int RedShift, int GreenShift> struct Lanes16
{
    typedef uint16_t Pixel;
    // A part group goes through a copy: 16-bit lanes have no masked loads.
    __attribute__((target("avx2"))) static __m256i Load(const uint16_t* p, __m256i, bool)
    {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    __attribute__((target("avx2"))) static void Store(uint16_t* p, __m256i c, __m256i, bool)
    {
        StoreSixteen(p, c);
    }
    __attribute__((target("avx2"))) static __m256i Opaque(__m256i c)
    {
        __m256i r = _mm256_and_si256(_mm256_srli_epi32(c, RedShift), _mm256_set1_epi32(static_cast<int>(RedBlue & 0xFF00u)));
        __m256i g = _mm256_and_si256(_mm256_srli_epi32(c, GreenShift), _mm256_set1_epi32(static_cast<int>(Green)));
        __m256i b = _mm256_and_si256(_mm256_srli_epi32(c, 3), _mm256_set1_epi32(0x1F));
        return _mm256_or_si256(_mm256_or_si256(r, g), b);
    }
    __attribute__((target("avx2"))) static __m256i Blend(__m256i P, __m256i a, __m256i D)
    {
        __m256i k = _mm256_srli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(255), a), 3);
        const __m256i aRedBlue = _mm256_set1_epi32(static_cast<int>(RedBlue));
        const __m256i aGreen = _mm256_set1_epi32(static_cast<int>(Green));
        __m256i aKept = _mm256_or_si256(
            _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(D, aRedBlue), k), 5), aRedBlue),
            _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(D, aGreen), k), 5), aGreen));
        return _mm256_and_si256(_mm256_add_epi32(Opaque(P), aKept), _mm256_set1_epi32(0xFFFF));
    }
};

typedef Lanes16<0xF81Fu, 0x07E0u, 8, 5> Lanes565;
typedef Lanes16<0x7C1Fu, 0x03E0u, 9, 6> Lanes555;

// One group: lanes not drawn keep their pixel, opaque lanes take the
// colour, the rest are blended.
template <class Lanes, class Shade>
__attribute__((target("avx2"))) inline void ShadeGroup(typename Lanes::Pixel* p, __m256i q, const Shade& theShade,
                                                       __m256i theLanes, bool theWhole)
{
    ShadedEight s = theShade.Shade(q);
    int aDrawnBits = _mm256_movemask_epi8(s.mDrawn);
    if (aDrawnBits == 0)
        return;
    __m256i aStored = Lanes::Opaque(s.mColour);
    if (aDrawnBits == -1 && _mm256_movemask_epi8(s.mOpaque) == -1)
    {
        Lanes::Store(p, aStored, theLanes, theWhole);
        return;
    }
    __m256i D = Lanes::Load(p, theLanes, theWhole);
    if (_mm256_movemask_epi8(_mm256_andnot_si256(s.mOpaque, s.mDrawn)) != 0)
        aStored = _mm256_blendv_epi8(Lanes::Blend(ScaleColourEight(s.mColour, s.mAlpha), s.mAlpha, D), aStored,
                                     s.mOpaque);
    Lanes::Store(p, _mm256_blendv_epi8(D, aStored, s.mDrawn), theLanes, theWhole);
}

// Any span's texels, as FetchNearest reads them (0 outside the texture).
// A turned span crosses a texel row every few pixels and meets each row
// again only on later spans: more places at once than the processor fetches
// ahead by itself, so the texel kPixelsAhead pixels on is asked for.
struct AnyEight
{
    NearestEight mTexels;
    const int* mPixels;
    uint32_t mWidth, mAheadU, mAheadV, mStepU, mStepV;
    uint64_t mCount;
    // Where the columns run: the window of the first pixel's row starts at
    // its texel, that of the last pixel's row ends at its texel, or the
    // other way round for a mirrored span.
    bool mForward;
    __attribute__((target("avx2"))) AnyEight(const TriTexture& t, int32_t u, int32_t v, int32_t du, int32_t dv)
        : mTexels(t, static_cast<uint32_t>(u), static_cast<uint32_t>(v), static_cast<uint32_t>(du),
                  static_cast<uint32_t>(dv)),
          mPixels(reinterpret_cast<const int*>(t.pixels)), mWidth(static_cast<uint32_t>(t.width)),
          mAheadU(static_cast<uint32_t>(u) + static_cast<uint32_t>(du) * kPixelsAhead),
          mAheadV(static_cast<uint32_t>(v) + static_cast<uint32_t>(dv) * kPixelsAhead),
          mStepU(static_cast<uint32_t>(du) * 8u), mStepV(static_cast<uint32_t>(dv) * 8u),
          mCount(static_cast<uint64_t>(t.count)), mForward(du >= 0)
    {
    }
    __attribute__((target("avx2"))) __m256i Next(int64_t, __m256i theLanes, bool theWhole)
    {
        // FetchNearest's index, wrapping as it does; a hint reads nothing.
        uint32_t anAhead = mWidth * (mAheadV >> 16) + (mAheadU >> 16);
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(mPixels) + uintptr_t(anAhead) * 4),
                     _MM_HINT_T0);
        mAheadU += mStepU;
        mAheadV += mStepV;
        __m256i anIndices = mTexels.NextIndices();
        if (theWhole)
        {
            // A slightly turned group reads at most two rows, eight texels
            // or fewer of each: two loads and shuffles in place of the
            // gather, when every index lies in one of the two windows and
            // both windows inside the texture.
            uint32_t aFirst = static_cast<uint32_t>(_mm256_cvtsi256_si32(anIndices));
            uint32_t aLast = static_cast<uint32_t>(_mm256_extract_epi32(anIndices, 7));
            uint32_t a = mForward ? aFirst : aFirst - 7u, b = mForward ? aLast - 7u : aLast;
            if (uint64_t(a) + 8 <= mCount && uint64_t(b) + 8 <= mCount)
            {
                const __m256i aSeven = _mm256_set1_epi32(7);
                __m256i anOffsetsA = _mm256_sub_epi32(anIndices, _mm256_set1_epi32(static_cast<int>(a)));
                __m256i anOffsetsB = _mm256_sub_epi32(anIndices, _mm256_set1_epi32(static_cast<int>(b)));
                // Unsigned offsets of 7 or less.
                __m256i anInA = _mm256_cmpeq_epi32(_mm256_max_epu32(anOffsetsA, aSeven), aSeven);
                __m256i anInB = _mm256_cmpeq_epi32(_mm256_max_epu32(anOffsetsB, aSeven), aSeven);
                if (_mm256_movemask_epi8(_mm256_or_si256(anInA, anInB)) == -1)
                {
                    __m256i qa = _mm256_permutevar8x32_epi32(
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mPixels + a)), anOffsetsA);
                    __m256i qb = _mm256_permutevar8x32_epi32(
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mPixels + b)), anOffsetsB);
                    return _mm256_blendv_epi8(qb, qa, anInA);
                }
            }
        }
        return mTexels.Gather(anIndices, theLanes);
    }
};

template <class Lanes, class Shade, class Texels>
__attribute__((target("avx2"))) inline void SpanAvx2(typename Lanes::Pixel* p, int64_t n, Texels& aTexels,
                                                     const Shade& theShade)
{
    typedef typename Lanes::Pixel Pixel;
    const __m256i aLaneNumbers = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i anAll = _mm256_set1_epi32(-1);
    int64_t k = 0;
    for (; n - k >= 8; k += 8)
    {
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p + k) + kPixelsAhead * sizeof(Pixel)),
                     _MM_HINT_T0);
        ShadeGroup<Lanes>(p + k, aTexels.Next(k, anAll, true), theShade, anAll, true);
    }
    int64_t aLeft = n - k;
    if (aLeft == 0)
        return;
    __m256i aSpan = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(aLeft)), aLaneNumbers);
    __m256i q = aTexels.Next(k, aSpan, false);
    if (sizeof(Pixel) == 4)
        ShadeGroup<Lanes>(p + k, q, theShade, aSpan, false);
    else
    {
        Pixel aCopy[8] = {};
        std::memcpy(aCopy, p + k, static_cast<size_t>(aLeft) * sizeof(Pixel));
        ShadeGroup<Lanes>(aCopy, q, theShade, anAll, true);
        std::memcpy(p + k, aCopy, static_cast<size_t>(aLeft) * sizeof(Pixel));
    }
}

#else

// Names for the callers; nothing is drawn by them here.
struct ShadeTextureAlpha
{
};
struct ShadeTintAlpha
{
    explicit ShadeTintAlpha(const RowTint&) {}
};
template <class> struct Lanes32
{
    typedef uint32_t Pixel;
};
struct BlendEightA8R8G8B8Any
{
};
struct Lanes565
{
    typedef uint16_t Pixel;
};
typedef Lanes565 Lanes555;

#endif

// Draws the whole span and returns true when the processor has AVX2 and,
// unless kAnyRows, the span reads one texel row; false, drawing nothing,
// otherwise.
template <class Lanes, class Shade, bool kAnyRows, class... ShadeArgs>
inline bool DrawSpanLanes(typename Lanes::Pixel* p, int64_t n, int32_t u, int32_t v, int32_t du, int32_t dv,
                          const TriTexture& t, const ShadeArgs&... theArgs)
{
#ifdef VESK_RASTER_AVX2
    if (!HasAvx2() || n <= 0)
        return false;
    if constexpr (kAnyRows)
    {
        // Indices of 2^31 and more would read as negative gather offsets.
        if (t.count < 0)
            return false;
        AnyEight aTexels(t, u, v, du, dv);
        SpanAvx2<Lanes>(p, n, aTexels, Shade(theArgs...));
    }
    else
    {
        TexelRow aRow;
        if (!FindTexelRow(t, u, v, du, dv, n, aRow))
            return false;
        RowEight aTexels(aRow);
        SpanAvx2<Lanes>(p, n, aTexels, Shade(theArgs...));
    }
    return true;
#else
    (void)p, (void)n, (void)u, (void)v, (void)du, (void)dv, (void)t;
    return false;
#endif
}

} // namespace RasterKernel
} // namespace Vesk
