// Covers: the modulated-texture loop of D3DDevicePixels.cpp eight pixels at
// a time, on processors with AVX2: the same weights and texture positions,
// each pixel in its own lane of the very float (and double) operations the
// general walk takes on it, in the same order (no fused multiply-add is
// enabled here: a fused operation rounds once where the general walk rounds
// twice); then the texels, the filter, the modulation and the blend in the
// device's integer steps (D3DPixelMath.h) on 16-bit lanes, four channels of
// four pixels a register. Under a blend that keeps the destination where the
// texels are clear, pixels that read only clear texels are left as they
// are, by spans of a row and by groups.
// Leaves out: processors without AVX2 (the one-pixel loop draws there).
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "D3DObjects.h"
#include "D3DRaster.h"

namespace D3DHost
{
namespace
{
// The clear texels are counted in blocks of 4 x 4.
constexpr int kBlockShift = 2;
constexpr int kBlockSize = 1 << kBlockShift;
// A row is first tested this many pixels at a time for reading only clear
// texels, before its groups of eight are.
constexpr int kSpan = 64;
// Texture coordinates at the vertices within this of 0..1 keep the float
// position of every pixel within a small part of a texel of the exact one.
constexpr float kSpanCoordinates = 4.0f;
// How far (in texels) a span's texel bounds reach past the exact positions
// at its ends: many times the float positions' error (a few thousandths of
// a texel in the largest texture).
constexpr double kSpanMargin = 0.05;
// Vertices this far from the origin at most keep the edge weights' errors
// far below what would tip a one-colour triangle's rounded channel.
constexpr float kOneColourReach = 16384.0f;

// A texture's counts of texels that are not clear (alpha 0), block by
// block, summed from the top left over one more row and column of zeros,
// so any run of blocks is told clear from four of them. Made for a texture
// drawn a second time at the same write count (one written before each
// draw would cost more than it saves); nullptr until then, and for a
// texture without alpha.
const uint32_t* ClearSums(DDrawHost::SurfaceObject& theTexture, const ChannelLayout& theLayout)
{
    if (theLayout.mAlpha.mBits == 0)
        return nullptr;
    if (theTexture.mClearMadeAt == theTexture.mWrites)
        return theTexture.mClearSums.data();
    if (theTexture.mClearSeenAt != theTexture.mWrites)
    {
        theTexture.mClearSeenAt = theTexture.mWrites;
        return nullptr;
    }
    const int aColumns = (theTexture.mWidth + kBlockSize - 1) >> kBlockShift;
    const int aRows = (theTexture.mHeight + kBlockSize - 1) >> kBlockShift;
    const size_t aPitch = static_cast<size_t>(aColumns) + 1;
    std::vector<uint32_t>& aSums = theTexture.mClearSums;
    aSums.assign(aPitch * (static_cast<size_t>(aRows) + 1), 0);
    const DWORD aAlpha = ((1u << theLayout.mAlpha.mBits) - 1) << theLayout.mAlpha.mShift;
    for (int y = 0; y < theTexture.mHeight; ++y)
    {
        uint32_t* aBlocks = aSums.data() + (static_cast<size_t>(y >> kBlockShift) + 1) * aPitch + 1;
        for (int x = 0; x < theTexture.mWidth; ++x)
            aBlocks[x >> kBlockShift] += (ReadRaw(theTexture, x, y, theLayout.mBytes) & aAlpha) != 0;
    }
    for (size_t r = 1; r <= static_cast<size_t>(aRows); ++r)
        for (size_t c = 1; c < aPitch; ++c)
            aSums[r * aPitch + c] += aSums[(r - 1) * aPitch + c] + aSums[r * aPitch + c - 1] - aSums[(r - 1) * aPitch + c - 1];
    theTexture.mClearMadeAt = theTexture.mWrites;
    return aSums.data();
}

// Everything to the pop below is built for AVX2; it runs only where the
// processor has it (HasWideLanes).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// A channel of a pixel layout, ready for eight pixels at once.
struct WideChannel
{
    __m128i mShift;   // where the channel sits
    __m128i mDrop;    // the low bits a byte loses when packed
    __m256i mMask;    // the channel's bits once shifted down
    __m256 mMax;      // its largest value, for widening to 0..255
    int mBits;
};

WideChannel Wide(const PixelChannel& theChannel)
{
    WideChannel aWide;
    aWide.mBits = theChannel.mBits;
    aWide.mShift = _mm_cvtsi32_si128(theChannel.mShift);
    aWide.mDrop = _mm_cvtsi32_si128(8 - theChannel.mBits);
    int aMax = theChannel.mBits > 0 ? (1 << theChannel.mBits) - 1 : 0;
    aWide.mMask = _mm256_set1_epi32(aMax);
    aWide.mMax = _mm256_set1_ps(static_cast<float>(aMax));
    return aWide;
}

struct WideLayout
{
    WideChannel mRed, mGreen, mBlue, mAlpha;
};

WideLayout Wide(const ChannelLayout& theLayout)
{
    return {Wide(theLayout.mRed), Wide(theLayout.mGreen), Wide(theLayout.mBlue), Wide(theLayout.mAlpha)};
}

// ExpandByte on eight pixels. A channel narrower than a byte is
// v * 255 / max in integers; the float quotient of those exact values lies
// at least 1/63 from the next integer unless it is one, far more than its
// rounding, so truncating it gives the same byte.
[[gnu::always_inline]] inline __m256i Expand(__m256i thePixels, const WideChannel& theChannel)
{
    if (theChannel.mBits == 0)
        return _mm256_set1_epi32(255);
    __m256i aValue = _mm256_and_si256(_mm256_srl_epi32(thePixels, theChannel.mShift), theChannel.mMask);
    if (theChannel.mBits == 8)
        return aValue;
    __m256 aScaled = _mm256_div_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(aValue), _mm256_set1_ps(255.0f)), theChannel.mMax);
    return _mm256_cvttps_epi32(aScaled);
}

[[gnu::always_inline]] inline __m256i PackByte(__m256i theByte, const WideChannel& theChannel)
{
    if (theChannel.mBits == 0)
        return _mm256_setzero_si256();
    return _mm256_sll_epi32(_mm256_srl_epi32(theByte, theChannel.mDrop), theChannel.mShift);
}

// std::clamp(v, lo, hi) lane by lane, NaN kept as std::clamp keeps it.
[[gnu::always_inline]] inline __m256 Clamp(__m256 theValue, __m256 theLow, __m256 theHigh)
{
    __m256 aValue = _mm256_blendv_ps(theValue, theLow, _mm256_cmp_ps(theValue, theLow, _CMP_LT_OQ));
    return _mm256_blendv_ps(aValue, theHigh, _mm256_cmp_ps(theHigh, aValue, _CMP_LT_OQ));
}

// std::clamp on integers.
[[gnu::always_inline]] inline __m256i Clamp(__m256i theValue, __m256i theHigh)
{
    return _mm256_min_epi32(_mm256_max_epi32(theValue, _mm256_setzero_si256()), theHigh);
}

// The four-lane loop's FloorOf: truncated, one less where that rose.
[[gnu::always_inline]] inline __m256i Floor(__m256 theValue)
{
    __m256i aTruncated = _mm256_cvttps_epi32(theValue);
    __m256 aBack = _mm256_cvtepi32_ps(aTruncated);
    return _mm256_add_epi32(aTruncated, _mm256_castps_si256(_mm256_cmp_ps(theValue, aBack, _CMP_LT_OQ)));
}

// The raw pixels at eight positions of a surface (every position inside it).
template <int kBytes>
[[gnu::always_inline]] inline __m256i Fetch(const unsigned char* theBase, int thePitch, __m256i theX,
                                            __m256i theY)
{
    if (kBytes == 4)
    {
        __m256i aIndex = _mm256_add_epi32(_mm256_mullo_epi32(theY, _mm256_set1_epi32(thePitch / 4)), theX);
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(theBase), aIndex, 4);
    }
    alignas(32) int32_t aX[8], aY[8], aOut[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(aX), theX);
    _mm256_store_si256(reinterpret_cast<__m256i*>(aY), theY);
    for (int i = 0; i < 8; ++i)
    {
        uint16_t aValue;
        std::memcpy(&aValue, theBase + static_cast<size_t>(aY[i]) * thePitch + static_cast<size_t>(aX[i]) * 2, 2);
        aOut[i] = aValue;
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(aOut));
}

// The texels at columns theX and theX + 1 of rows theY of a 32-bit surface
// for eight lanes, theX from 0 to the width less 2: one load of each pair.
[[gnu::always_inline]] inline void FetchPairs(const unsigned char* theBase, int thePitch, __m256i theX,
                                              __m256i theY, __m256i& theLeft, __m256i& theRight)
{
    __m256i aOffset = _mm256_add_epi32(_mm256_mullo_epi32(theY, _mm256_set1_epi32(thePitch)), _mm256_slli_epi32(theX, 2));
    const long long* aBase = reinterpret_cast<const long long*>(theBase);
    __m256 aLow = _mm256_castsi256_ps(_mm256_i32gather_epi64(aBase, _mm256_castsi256_si128(aOffset), 1));
    __m256 aHigh = _mm256_castsi256_ps(_mm256_i32gather_epi64(aBase, _mm256_extracti128_si256(aOffset, 1), 1));
    // lanes 0 1 4 5 | 2 3 6 7 of each texel of the pairs, put in order
    theLeft = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(aLow, aHigh, _MM_SHUFFLE(2, 0, 2, 0))),
                                       _MM_SHUFFLE(3, 1, 2, 0));
    theRight = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(aLow, aHigh, _MM_SHUFFLE(3, 1, 3, 1))),
                                        _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight texels of one texture row picked from the sixteen in lo and hi (the
// row's texels from some column on) by their columns' offsets 0..15 from it.
[[gnu::always_inline]] inline __m256i Pick16(__m256i theLow, __m256i theHigh, __m256i theOffsets)
{
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(theLow, theOffsets),
                              _mm256_permutevar8x32_epi32(theHigh, theOffsets),
                              _mm256_cmpgt_epi32(theOffsets, _mm256_set1_epi32(7)));
}

// Sixteen raw texels of row theY from column theFirst on (all inside the row),
// widened to a word each.
template <int kBytes>
[[gnu::always_inline]] inline void RowOf16(const unsigned char* theBase, int thePitch, int theY, int theFirst,
                                           __m256i& theLow, __m256i& theHigh)
{
    const unsigned char* aRow =
        theBase + static_cast<size_t>(theY) * thePitch + static_cast<size_t>(theFirst) * kBytes;
    if (kBytes == 4)
    {
        theLow = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aRow));
        theHigh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aRow + 32));
        return;
    }
    __m256i aWords = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aRow));
    theLow = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(aWords));
    theHigh = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(aWords, 1));
}

// Whether the lanes theInside keeps hold one value (lane 0's).
[[gnu::always_inline]] inline bool AllOne(__m256i theValues, __m256i theInside)
{
    __m256i aFirst = _mm256_permutevar8x32_epi32(theValues, _mm256_setzero_si256());
    __m256i aKept = _mm256_blendv_epi8(aFirst, theValues, theInside);
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(aKept, aFirst)) == -1;
}

// Eight pixels of a layout as bytes blue, green, red, alpha (255 for a
// missing alpha) in each 32-bit lane, and back.
template <bool kArgb>
[[gnu::always_inline]] inline __m256i ToBytes(__m256i thePixels, const WideLayout& theLayout)
{
    if (kArgb)
        return thePixels;
    return _mm256_or_si256(_mm256_or_si256(Expand(thePixels, theLayout.mBlue), _mm256_slli_epi32(Expand(thePixels, theLayout.mGreen), 8)),
                           _mm256_or_si256(_mm256_slli_epi32(Expand(thePixels, theLayout.mRed), 16),
                                           _mm256_slli_epi32(Expand(thePixels, theLayout.mAlpha), 24)));
}

template <bool kArgb>
[[gnu::always_inline]] inline __m256i FromBytes(__m256i theBytes, const WideLayout& theLayout)
{
    if (kArgb)
        return theBytes;
    const __m256i aByte = _mm256_set1_epi32(0xFF);
    return _mm256_or_si256(
        _mm256_or_si256(PackByte(_mm256_and_si256(theBytes, aByte), theLayout.mBlue),
                        PackByte(_mm256_and_si256(_mm256_srli_epi32(theBytes, 8), aByte), theLayout.mGreen)),
        _mm256_or_si256(PackByte(_mm256_and_si256(_mm256_srli_epi32(theBytes, 16), aByte), theLayout.mRed),
                        PackByte(_mm256_srli_epi32(theBytes, 24), theLayout.mAlpha)));
}

// Eight pixels' four channels as 16-bit lanes: pixels 0, 1, 4, 5 in the
// low half (from unpacklo), 2, 3, 6, 7 in the high one.
struct Halves
{
    __m256i mLow, mHigh;
};

// Bytes shifted up by theShift (0..8).
[[gnu::always_inline]] inline Halves Words(__m256i theBytes, int theShift)
{
    const __m256i aZero = _mm256_setzero_si256();
    if (theShift == 8)
        return {_mm256_unpacklo_epi8(aZero, theBytes), _mm256_unpackhi_epi8(aZero, theBytes)};
    return {_mm256_slli_epi16(_mm256_unpacklo_epi8(theBytes, aZero), theShift),
            _mm256_slli_epi16(_mm256_unpackhi_epi8(theBytes, aZero), theShift)};
}

// A 32-bit value per pixel (up to 16 bits) in each of its four channels' lanes.
[[gnu::always_inline]] inline Halves PerChannel(__m256i theValues)
{
    __m256i aTwice = _mm256_or_si256(theValues, _mm256_slli_epi32(theValues, 16));
    return {_mm256_unpacklo_epi32(aTwice, aTwice), _mm256_unpackhi_epi32(aTwice, aTwice)};
}

// PixelMath::ByteOf lane by lane: a half added (saturating), the high byte.
[[gnu::always_inline]] inline __m256i Rounded(__m256i theValue)
{
    return _mm256_srli_epi16(_mm256_adds_epu16(theValue, _mm256_set1_epi16(128)), 8);
}

// PixelMath::Mix lane by lane, theFraction already shifted up by 7.
[[gnu::always_inline]] inline __m256i Mix(__m256i a, __m256i b, __m256i theFraction)
{
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), theFraction));
}

// A value at the three vertices, in every lane. The walk takes these and
// the edges below from the triangle once: the pixels it writes could be
// the triangle's own memory as far as the compiler can tell, so it would
// read and convert them again for every eight pixels.
struct AtVertices
{
    __m256 a, b, c;
};

// fa dA + fb dB + fc dC, as the walk groups it.
[[gnu::always_inline]] inline __m256 Weighted(__m256 fa, __m256 fb, __m256 fc, const AtVertices& theValues)
{
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(fa, theValues.a), _mm256_mul_ps(fb, theValues.b)),
                         _mm256_mul_ps(fc, theValues.c));
}

// An edge's start column and slope, in every lane.
struct WideEdge
{
    __m256d mX, mDy;
};

WideEdge Wide(const TriangleEdge& theEdge)
{
    return {_mm256_set1_pd(theEdge.mX), _mm256_set1_pd(theEdge.mDy)};
}

// One edge's weight at eight columns: (row term - dy (x - x0)) / area in
// doubles, rounded to floats.
[[gnu::always_inline]] inline __m256 EdgeWeights(const WideEdge& theEdge, double theRow, __m256d theInverse,
                                                 __m256d theLow, __m256d theHigh)
{
    __m256d aRow = _mm256_set1_pd(theRow), aDy = theEdge.mDy, aX = theEdge.mX;
    __m256d aLow = _mm256_mul_pd(_mm256_sub_pd(aRow, _mm256_mul_pd(aDy, _mm256_sub_pd(theLow, aX))), theInverse);
    __m256d aHigh = _mm256_mul_pd(_mm256_sub_pd(aRow, _mm256_mul_pd(aDy, _mm256_sub_pd(theHigh, aX))), theInverse);
    return _mm256_set_m128(_mm256_cvtpd_ps(aHigh), _mm256_cvtpd_ps(aLow));
}

// The least (or the most) of the lanes theInside keeps (lane 0 always is).
template <bool kMost> [[gnu::always_inline]] inline __m256i Pick(__m256i x, __m256i y)
{
    return kMost ? _mm256_max_epi32(x, y) : _mm256_min_epi32(x, y);
}

template <bool kMost>
[[gnu::always_inline]] inline int Extreme(__m256i theValues, __m256i theInside)
{
    __m256i v = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(theValues, _mm256_setzero_si256()), theValues,
                                   theInside);
    v = Pick<kMost>(v, _mm256_permute2x128_si256(v, v, 1));
    v = Pick<kMost>(v, _mm256_shuffle_epi32(v, 0x4E));
    v = Pick<kMost>(v, _mm256_shuffle_epi32(v, 0xB1));
    return _mm256_cvtsi256_si32(v);
}

float DiffuseChannel(DWORD theColour, int theShift)
{
    return static_cast<float>((theColour >> theShift) & 0xFF);
}

template <bool kLinear, int kBlend, bool kArgb>
void Walk(const Triangle& t, const DDrawHost::SurfaceObject& theTexture, const ChannelLayout& theIn,
          const uint32_t* theClearSums, DDrawHost::SurfaceObject& theTarget, const ChannelLayout& theOut)
{
    const TLVertex* a = t.a;
    const TLVertex* b = t.b;
    const TLVertex* c = t.c;
    auto Vertices = [&](float theA, float theB, float theC) -> AtVertices
    { return {_mm256_set1_ps(theA), _mm256_set1_ps(theB), _mm256_set1_ps(theC)}; };
    // blue, green, red, alpha
    AtVertices aDiffuses[4];
    for (int i = 0; i < 4; ++i)
        aDiffuses[i] = Vertices(DiffuseChannel(a->diffuse, 8 * i), DiffuseChannel(b->diffuse, 8 * i),
                                DiffuseChannel(c->diffuse, 8 * i));
    // A grey diffuse colour at each vertex (white, as most pictures are
    // drawn) weighs the same three numbers for blue, green and red.
    auto Grey = [](DWORD theColour)
    { return DiffuseChannel(theColour, 0) == DiffuseChannel(theColour, 8) &&
             DiffuseChannel(theColour, 8) == DiffuseChannel(theColour, 16); };
    const bool aGrey = Grey(a->diffuse) && Grey(b->diffuse) && Grey(c->diffuse);
    // One colour at every vertex of a triangle at least a pixel large,
    // within the screen's range of coordinates: each interpolated channel
    // lies within a thousandth of the vertices' byte, so it rounds to it.
    bool aOneColour = a->diffuse == b->diffuse && b->diffuse == c->diffuse && t.mInverseArea <= 1.0;
    for (float aCoordinate : {a->x, a->y, b->x, b->y, c->x, c->y})
        aOneColour = aOneColour && std::fabs(aCoordinate) <= kOneColourReach;
    const __m256i aVertexColour = _mm256_set1_epi32(static_cast<int>(a->diffuse));
    const AtVertices aUs = Vertices(a->u, b->u, c->u), aVs = Vertices(a->v, b->v, c->v);
    const WideEdge aBC = Wide(t.mBC), aCA = Wide(t.mCA), aAB = Wide(t.mAB);
    const __m256d aInverseArea = _mm256_set1_pd(t.mInverseArea);
    const WideLayout aIn = Wide(theIn), aOut = Wide(theOut);
    const int aInBytes = kArgb ? 4 : theIn.mBytes, aOutBytes = kArgb ? 4 : theOut.mBytes;
    const __m256 kZero = _mm256_setzero_ps(), kOne = _mm256_set1_ps(1.0f);
    const __m256i kByte = _mm256_set1_epi32(0xFF);
    const __m256 kHalf = _mm256_set1_ps(0.5f), kInfinity = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    const __m256 aWidth = _mm256_set1_ps(static_cast<float>(theTexture.mWidth));
    const __m256 aHeight = _mm256_set1_ps(static_cast<float>(theTexture.mHeight));
    const __m256i aLastColumn = _mm256_set1_epi32(theTexture.mWidth - 1);
    const __m256i aLastRow = _mm256_set1_epi32(theTexture.mHeight - 1);
    const __m256i kOneStep = _mm256_set1_epi32(1);
    const __m256i kLanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const unsigned char* aTexels = theTexture.mPixels.data();
    const int aTexturePitch = theTexture.mPitch;
    // the texels at positions already kept inside the texture
    auto TexelsAt = [&](__m256i theX, __m256i theY)
    {
        return aInBytes == 4 ? Fetch<4>(aTexels, aTexturePitch, theX, theY)
                             : Fetch<2>(aTexels, aTexturePitch, theX, theY);
    };
    // smooth sampling of a 32-bit texture at least 2 texels wide reads pairs
    const bool aPairs = aInBytes == 4 && theTexture.mWidth >= 2;
    const __m256i aLastPair = _mm256_set1_epi32(theTexture.mWidth - 2);
    const int aSumsPitch = ((theTexture.mWidth + kBlockSize - 1) >> kBlockShift) + 1;
    // Whether every texel from column theLeft to theRight and row theTop to
    // theBottom is clear.
    auto AllClear = [&](int theLeft, int theRight, int theTop, int theBottom)
    {
        const uint32_t* aAbove = theClearSums + static_cast<size_t>(theTop >> kBlockShift) * aSumsPitch;
        const uint32_t* aBelow = theClearSums + static_cast<size_t>((theBottom >> kBlockShift) + 1) * aSumsPitch;
        int aFrom = theLeft >> kBlockShift, aTo = (theRight >> kBlockShift) + 1;
        return aBelow[aTo] - aBelow[aFrom] - aAbove[aTo] + aAbove[aFrom] == 0;
    };
    // Whether the target's channels fill its pixels, so that writing back
    // the bytes a pixel reads as leaves it whole.
    const bool aClearKeeps = theOut.mRed.mBits + theOut.mGreen.mBits + theOut.mBlue.mBits + theOut.mAlpha.mBits ==
                             aOutBytes * 8;
    // Where texels are counted and the vertices' coordinates keep every
    // pixel's position finite and near its exact value, a span of a row that
    // reads only clear texels is left whole: its groups would each be.
    bool aSpans = kBlend != BLEND_NONE && aClearKeeps && theClearSums != nullptr;
    for (float aCoordinate : {a->u, b->u, c->u, a->v, b->v, c->v})
        aSpans = aSpans && std::fabs(aCoordinate) <= kSpanCoordinates;
    // The first and last texel row or column the pixels from theFrom to theTo
    // of a row may read, whose positions run from theStart to theEnd (0..1).
    auto TexelsBetween = [](double theStart, double theEnd, int theSize, int& theFirst, int& theLast)
    {
        double aLow = std::clamp(std::min(theStart, theEnd), 0.0, 1.0) * theSize;
        double aHigh = std::clamp(std::max(theStart, theEnd), 0.0, 1.0) * theSize;
        theFirst = std::clamp(static_cast<int>(std::floor(aLow - 0.5 - kSpanMargin)), 0, theSize - 1);
        theLast = std::clamp(static_cast<int>(std::floor(aHigh + 0.5 + kSpanMargin)), 0, theSize - 1);
    };
    // Whether every texel the pixels theFrom to theTo of row theY read is
    // clear, from their exact positions.
    auto SpanClear = [&](int theFrom, int theTo, double theRowBC, double theRowCA, double theRowAB)
    {
        double aU[2], aV[2];
        for (int i = 0; i < 2; ++i)
        {
            const double aX = i == 0 ? theFrom : theTo;
            const double wa = (theRowBC - t.mBC.mDy * (aX - t.mBC.mX)) * t.mInverseArea;
            const double wb = (theRowCA - t.mCA.mDy * (aX - t.mCA.mX)) * t.mInverseArea;
            const double wc = (theRowAB - t.mAB.mDy * (aX - t.mAB.mX)) * t.mInverseArea;
            aU[i] = wa * a->u + wb * b->u + wc * c->u;
            aV[i] = wa * a->v + wb * b->v + wc * c->v;
        }
        int aLeft, aRight, aTop, aBottom;
        TexelsBetween(aU[0], aU[1], theTexture.mWidth, aLeft, aRight);
        TexelsBetween(aV[0], aV[1], theTexture.mHeight, aTop, aBottom);
        return AllClear(aLeft, aRight, aTop, aBottom);
    };
    for (int y = t.mY0; y <= t.mY1; ++y)
    {
        int aLeft, aRight;
        if (!t.Run(y, aLeft, aRight))
            continue;
        while (aLeft <= aRight && !t.Covers(aLeft, y))
            ++aLeft;
        while (aRight >= aLeft && !t.Covers(aRight, y))
            --aRight;
        const double aY = y;
        const double aRowBC = t.mBC.mDx * (aY - t.mBC.mY), aRowCA = t.mCA.mDx * (aY - t.mCA.mY),
                     aRowAB = t.mAB.mDx * (aY - t.mAB.mY);
        unsigned char* aLine = theTarget.Row(y);
        // The next row's pixels are asked for while this row is drawn: a
        // frame-wide picture's rows leave the cache between two reads.
        const char* aNextLine = reinterpret_cast<const char*>(y < t.mY1 ? theTarget.Row(y + 1) : aLine);
        int aTested = aLeft; // the pixels before it are in a span tested already
        for (int x = aLeft; x <= aRight; x += 8)
        {
            if (aSpans && x >= aTested)
            {
                const int aEnd = std::min(x + kSpan - 1, aRight);
                aTested = aEnd + 1;
                if (SpanClear(x, aEnd, aRowBC, aRowCA, aRowAB))
                {
                    x = aEnd + 1 - 8;
                    continue;
                }
            }
            const int aCount = std::min(8, aRight - x + 1);
            _mm_prefetch(aNextLine + static_cast<size_t>(x) * aOutBytes, _MM_HINT_T0);
            __m256i aColumns = _mm256_add_epi32(_mm256_set1_epi32(x), kLanes);
            __m256d aLow = _mm256_cvtepi32_pd(_mm256_castsi256_si128(aColumns));
            __m256d aHigh = _mm256_cvtepi32_pd(_mm256_extracti128_si256(aColumns, 1));
            __m256 fa = EdgeWeights(aBC, aRowBC, aInverseArea, aLow, aHigh);
            __m256 fb = EdgeWeights(aCA, aRowCA, aInverseArea, aLow, aHigh);
            __m256 fc = EdgeWeights(aAB, aRowAB, aInverseArea, aLow, aHigh);
            // the vertex colour's bytes: blue, green, red, alpha in each lane
            auto DiffuseBytes = [&](__m256 theValue)
            { return Clamp(_mm256_cvttps_epi32(_mm256_add_ps(theValue, kHalf)), kByte); };
            auto Interpolated = [&]()
            {
                const __m256i aBlue = DiffuseBytes(Weighted(fa, fb, fc, aDiffuses[0]));
                const __m256i aGreen = aGrey ? aBlue : DiffuseBytes(Weighted(fa, fb, fc, aDiffuses[1]));
                const __m256i aRed = aGrey ? aBlue : DiffuseBytes(Weighted(fa, fb, fc, aDiffuses[2]));
                return _mm256_or_si256(_mm256_or_si256(aBlue, _mm256_slli_epi32(aGreen, 8)),
                                       _mm256_or_si256(_mm256_slli_epi32(aRed, 16),
                                                       _mm256_slli_epi32(DiffuseBytes(Weighted(fa, fb, fc, aDiffuses[3])), 24)));
            };
            const __m256i aDiffuse = aOneColour ? aVertexColour : Interpolated();
            __m256 aU = Weighted(fa, fb, fc, aUs);
            __m256 aV = Weighted(fa, fb, fc, aVs);
            // lanes whose position is not finite take the diffuse colour alone
            __m256 aFinite = _mm256_and_ps(
                _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), aU), kInfinity, _CMP_LT_OQ),
                _mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), aV), kInfinity, _CMP_LT_OQ));
            __m256 aX = _mm256_mul_ps(Clamp(aU, kZero, kOne), aWidth);
            __m256 aYs = _mm256_mul_ps(Clamp(aV, kZero, kOne), aHeight);
            // The texels' columns and rows; where a blend keeps the
            // destination under clear texels and every one the eight
            // pixels read is clear, they are left as they are (below).
            __m256i aInside = _mm256_cmpgt_epi32(_mm256_set1_epi32(aCount), kLanes);
            __m256i aX0, aX1, aY0, aY1, aLeftColumn;
            __m256i fx, fy; // the filter's fractions, shifted up by 7
            if (!kLinear)
            {
                aX0 = aX1 = Clamp(Floor(aX), aLastColumn);
                aY0 = aY1 = Clamp(Floor(aYs), aLastRow);
            }
            else
            {
                // PixelMath::FixedPosition of the position less half a texel
                const __m256 k256 = _mm256_set1_ps(256.0f);
                const __m256i aFixedX = Floor(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(aX, kHalf), k256), kHalf));
                const __m256i aFixedY = Floor(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(aYs, kHalf), k256), kHalf));
                __m256i aLeft0 = _mm256_srai_epi32(aFixedX, 8), aTop0 = _mm256_srai_epi32(aFixedY, 8);
                aLeftColumn = aLeft0;
                fx = _mm256_slli_epi32(_mm256_and_si256(aFixedX, kByte), 7);
                fy = _mm256_slli_epi32(_mm256_and_si256(aFixedY, kByte), 7);
                aX0 = Clamp(aLeft0, aLastColumn);
                aX1 = Clamp(_mm256_add_epi32(aLeft0, kOneStep), aLastColumn);
                aY0 = Clamp(aTop0, aLastRow);
                aY1 = Clamp(_mm256_add_epi32(aTop0, kOneStep), aLastRow);
            }
            const int aValid = (1 << aCount) - 1;
            // The least and the most column the eight pixels read, once needed.
            int aFirstColumn = 0, aLastReadColumn = -1;
            auto Columns = [&]()
            {
                if (aLastReadColumn < 0)
                {
                    aFirstColumn = Extreme<false>(aX0, aInside);
                    aLastReadColumn = Extreme<true>(aX1, aInside);
                }
            };
            // Whether the pixels read one or two texture rows (then lane 0
            // has them), and whether every position is a number.
            const bool aOneRow = AllOne(aY0, aInside) && AllOne(aY1, aInside);
            const bool aAllFinite = (_mm256_movemask_ps(aFinite) & aValid) == aValid;
            if (kBlend != BLEND_NONE && aClearKeeps && theClearSums != nullptr && aAllFinite)
            {
                Columns();
                const int aTop = aOneRow ? _mm256_cvtsi256_si32(aY0) : Extreme<false>(aY0, aInside);
                const int aBottom = aOneRow ? _mm256_cvtsi256_si32(aY1) : Extreme<true>(aY1, aInside);
                if (AllClear(aFirstColumn, aLastReadColumn, aTop, aBottom))
                    continue;
            }
            // A turned picture's next pixel row reads about one texel row
            // further: that row's texels under the run's first and last
            // pixel are asked for while this group is drawn.
            auto AskForTheRowBelow = [&]()
            {
                alignas(32) int32_t aColumn[8], aRow[8];
                _mm256_store_si256(reinterpret_cast<__m256i*>(aColumn), aX0);
                _mm256_store_si256(reinterpret_cast<__m256i*>(aRow), Clamp(_mm256_add_epi32(aY1, kOneStep), aLastRow));
                for (int i : {0, aCount - 1})
                    _mm_prefetch(reinterpret_cast<const char*>(aTexels) + static_cast<size_t>(aRow[i]) * aTexturePitch +
                                     static_cast<size_t>(aColumn[i]) * aInBytes,
                                 _MM_HINT_T0);
            };
            __m256i t00, t10, t01, t11;
            // Pixels that read one or two texture rows within sixteen
            // columns of each other (a picture drawn unturned, at most a
            // little shrunk): those rows' texels are loaded once and picked
            // lane by lane, the same texels the gathers below read.
            const bool aWindowed = aOneRow && theTexture.mWidth >= 16;
            if (aWindowed)
                Columns();
            const int aWindow = std::min(aFirstColumn, theTexture.mWidth - 16);
            if (aWindowed && aLastReadColumn - aWindow < 16)
            {
                const __m256i aFrom = _mm256_set1_epi32(aWindow);
                const __m256i aOffset0 = _mm256_sub_epi32(aX0, aFrom);
                const __m256i aOffset1 = _mm256_sub_epi32(aX1, aFrom);
                __m256i aLow, aHigh;
                auto Row = [&](__m256i theRows, __m256i& theLow, __m256i& theHigh)
                {
                    const int aRow = _mm256_cvtsi256_si32(theRows);
                    if (aInBytes == 4)
                        RowOf16<4>(aTexels, aTexturePitch, aRow, aWindow, theLow, theHigh);
                    else
                        RowOf16<2>(aTexels, aTexturePitch, aRow, aWindow, theLow, theHigh);
                };
                Row(aY0, aLow, aHigh);
                t00 = Pick16(aLow, aHigh, aOffset0);
                t10 = kLinear ? Pick16(aLow, aHigh, aOffset1) : t00;
                if (kLinear)
                {
                    Row(aY1, aLow, aHigh);
                    t01 = Pick16(aLow, aHigh, aOffset0);
                    t11 = Pick16(aLow, aHigh, aOffset1);
                }
            }
            else if (kLinear && aPairs)
            {
                AskForTheRowBelow();
                // Each row's two texels are one pair from a column kept to
                // the width less 2: at the edges the clamped texel is the
                // pair's left (before column 0) or right one (the last).
                __m256i aColumn = Clamp(aLeftColumn, aLastPair);
                __m256i aLeftIsRight = _mm256_cmpgt_epi32(aLeftColumn, aLastPair);
                __m256i aRightIsLeft = _mm256_cmpgt_epi32(_mm256_setzero_si256(), aLeftColumn);
                __m256i aLeft, aRight;
                FetchPairs(aTexels, aTexturePitch, aColumn, aY0, aLeft, aRight);
                t00 = _mm256_blendv_epi8(aLeft, aRight, aLeftIsRight);
                t10 = _mm256_blendv_epi8(aRight, aLeft, aRightIsLeft);
                FetchPairs(aTexels, aTexturePitch, aColumn, aY1, aLeft, aRight);
                t01 = _mm256_blendv_epi8(aLeft, aRight, aLeftIsRight);
                t11 = _mm256_blendv_epi8(aRight, aLeft, aRightIsLeft);
            }
            else if (kLinear)
            {
                AskForTheRowBelow();
                t00 = TexelsAt(aX0, aY0);
                t10 = TexelsAt(aX1, aY0);
                t01 = TexelsAt(aX0, aY1);
                t11 = TexelsAt(aX1, aY1);
            }
            else
            {
                AskForTheRowBelow();
                t00 = TexelsAt(aX0, aY0);
            }
            // the filtered channels (7 fraction bits), modulated by the
            // vertex colour (its bytes twice over are the factors)
            Halves aSample;
            if (!kLinear)
                aSample = Words(ToBytes<kArgb>(t00, aIn), PixelMath::kSampleShift);
            else
            {
                const Halves aFx = PerChannel(fx), aFy = PerChannel(fy);
                const Halves p00 = Words(ToBytes<kArgb>(t00, aIn), PixelMath::kSampleShift);
                const Halves p10 = Words(ToBytes<kArgb>(t10, aIn), PixelMath::kSampleShift);
                const Halves p01 = Words(ToBytes<kArgb>(t01, aIn), PixelMath::kSampleShift);
                const Halves p11 = Words(ToBytes<kArgb>(t11, aIn), PixelMath::kSampleShift);
                aSample.mLow = Mix(Mix(p00.mLow, p10.mLow, aFx.mLow), Mix(p01.mLow, p11.mLow, aFx.mLow), aFy.mLow);
                aSample.mHigh =
                    Mix(Mix(p00.mHigh, p10.mHigh, aFx.mHigh), Mix(p01.mHigh, p11.mHigh, aFx.mHigh), aFy.mHigh);
            }
            Halves aSource = {
                _mm256_mulhi_epu16(_mm256_slli_epi16(aSample.mLow, 1), _mm256_unpacklo_epi8(aDiffuse, aDiffuse)),
                _mm256_mulhi_epu16(_mm256_slli_epi16(aSample.mHigh, 1), _mm256_unpackhi_epi8(aDiffuse, aDiffuse))};
            if (!aAllFinite)
            {
                // lanes whose position is not finite take the diffuse colour alone
                const Halves aAlone = Words(aDiffuse, 8);
                const Halves aKept = PerChannel(_mm256_castps_si256(aFinite));
                aSource = {_mm256_blendv_epi8(aAlone.mLow, aSource.mLow, aKept.mLow),
                           _mm256_blendv_epi8(aAlone.mHigh, aSource.mHigh, aKept.mHigh)};
            }
            // the lanes past the run are neither read nor written
            unsigned char* aPlace = aLine + static_cast<size_t>(x) * aOutBytes;
            alignas(32) int32_t aWords[8] = {};
            if (kBlend != BLEND_NONE)
            {
                __m256i aDest;
                if (aOutBytes == 4 && aCount == 8)
                    aDest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aPlace));
                else if (aOutBytes == 4)
                    aDest = _mm256_maskload_epi32(reinterpret_cast<const int*>(aPlace), aInside);
                else if (aCount == 8)
                    aDest = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(aPlace)));
                else
                {
                    for (int i = 0; i < aCount; ++i)
                    {
                        uint16_t aValue;
                        std::memcpy(&aValue, aPlace + i * 2, 2);
                        aWords[i] = aValue;
                    }
                    aDest = _mm256_load_si256(reinterpret_cast<const __m256i*>(aWords));
                }
                const Halves aBack = Words(ToBytes<kArgb>(aDest, aOut), 8);
                // PixelMath::Over or Added, the source alpha's factor in
                // every channel's lane
                auto Blend = [&](__m256i theSource, __m256i theDest)
                {
                    const __m256i aAlpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(theSource, 0xFF), 0xFF);
                    const __m256i aFactor = _mm256_add_epi16(aAlpha, _mm256_srli_epi16(aAlpha, 8));
                    const __m256i aShare = _mm256_mulhi_epu16(theSource, aFactor);
                    if (kBlend == BLEND_OVER)
                        return _mm256_add_epi16(aShare, _mm256_sub_epi16(theDest, _mm256_mulhi_epu16(theDest, aFactor)));
                    return _mm256_adds_epu16(aShare, theDest);
                };
                aSource = {Blend(aSource.mLow, aBack.mLow), Blend(aSource.mHigh, aBack.mHigh)};
            }
            __m256i aResult =
                FromBytes<kArgb>(_mm256_packus_epi16(Rounded(aSource.mLow), Rounded(aSource.mHigh)), aOut);
            if (aOutBytes == 4 && aCount == 8)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(aPlace), aResult);
            else if (aOutBytes == 4)
                _mm256_maskstore_epi32(reinterpret_cast<int*>(aPlace), aInside, aResult);
            else if (aCount == 8)
            {
                // every word fits 16 bits: packing keeps it as it is
                __m256i aPacked =
                    _mm256_permute4x64_epi64(_mm256_packus_epi32(aResult, aResult), _MM_SHUFFLE(3, 1, 2, 0));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(aPlace), _mm256_castsi256_si128(aPacked));
            }
            else
            {
                _mm256_store_si256(reinterpret_cast<__m256i*>(aWords), aResult);
                for (int i = 0; i < aCount; ++i)
                {
                    uint16_t aValue = static_cast<uint16_t>(aWords[i]);
                    std::memcpy(aPlace + i * 2, &aValue, 2);
                }
            }
        }
    }
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

} // namespace

bool HasWideLanes()
{
    static const bool kHas = __builtin_cpu_supports("avx2");
    return kHas;
}

bool WalkModulatedWide(const Triangle& theTriangle, bool linear, int theBlend, bool argb,
                       DDrawHost::SurfaceObject& theTexture, const ChannelLayout& theIn,
                       DDrawHost::SurfaceObject& theTarget, const ChannelLayout& theOut)
{
    if (!HasWideLanes())
        return false;
    using WalkFunction = void (*)(const Triangle&, const DDrawHost::SurfaceObject&, const ChannelLayout&,
                                  const uint32_t*, DDrawHost::SurfaceObject&, const ChannelLayout&);
    // indexed by linear, blending, 32-bit layouts
    static const WalkFunction kWalks[2][3][2] = {
        {{&Walk<false, BLEND_NONE, false>, &Walk<false, BLEND_NONE, true>},
         {&Walk<false, BLEND_OVER, false>, &Walk<false, BLEND_OVER, true>},
         {&Walk<false, BLEND_ADD, false>, &Walk<false, BLEND_ADD, true>}},
        {{&Walk<true, BLEND_NONE, false>, &Walk<true, BLEND_NONE, true>},
         {&Walk<true, BLEND_OVER, false>, &Walk<true, BLEND_OVER, true>},
         {&Walk<true, BLEND_ADD, false>, &Walk<true, BLEND_ADD, true>}}};
    const uint32_t* aSums = theBlend != BLEND_NONE ? ClearSums(theTexture, theIn) : nullptr;
    kWalks[linear][theBlend][argb](theTriangle, theTexture, theIn, aSums, theTarget, theOut);
    return true;
}
} // namespace D3DHost
