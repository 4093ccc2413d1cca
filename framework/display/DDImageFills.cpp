// The DDImage surface routines for rectangle fills and picture copies: they
// write the locked 16- or 32-bit surface in the display's layout, blending
// 565 and 555 pixels in the packed form and 32-bit pixels two channels per
// multiply, walking the source's run-length data so that whole runs are
// copied, skipped or blended with one test.
#include <algorithm>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/display/DDImage.h"
#include "framework/display/SurfaceTarget.h"

namespace Vesk
{
namespace
{
// The part of a copy that lies inside both pictures. The callers clip, so
// this only keeps a wrong rectangle from writing outside the surface.
struct DrawPlace
{
    int mDestX, mDestY, mSrcX, mSrcY, mWidth, mHeight, mSrcPitch;
};

bool PlaceDraw(const DDImage& theDest, const MemoryImage& theSource, int theX, int theY, const Rect& theSrcRect,
               bool mirrored, DrawPlace& thePlace)
{
    int sx = theSrcRect.mX, sy = theSrcRect.mY, w = theSrcRect.mWidth, h = theSrcRect.mHeight;
    int x = theX, y = theY;
    // the source rectangle inside the source picture
    if (sx < 0)
    {
        w += sx;
        if (!mirrored)
            x -= sx;
        sx = 0;
    }
    if (sx + w > theSource.mWidth)
    {
        int aCut = sx + w - theSource.mWidth;
        w -= aCut;
        if (mirrored)
            x += aCut;
    }
    if (sy < 0)
    {
        h += sy;
        y -= sy;
        sy = 0;
    }
    if (sy + h > theSource.mHeight)
        h = theSource.mHeight - sy;
    // the destination inside this picture
    if (x < 0)
    {
        w += x;
        if (!mirrored)
            sx -= x;
        x = 0;
    }
    if (x + w > theDest.mWidth)
    {
        int aCut = x + w - theDest.mWidth;
        w -= aCut;
        if (mirrored)
            sx += aCut;
    }
    if (y < 0)
    {
        h += y;
        sy -= y;
        y = 0;
    }
    if (y + h > theDest.mHeight)
        h = theDest.mHeight - y;
    thePlace = {x, y, sx, sy, w, h, theSource.mWidth};
    return w > 0 && h > 0;
}

// Per source pixel index, the native value (through the palette when the
// source is in palette form).
struct DirectNative
{
    static constexpr bool kDirect = true;
    const uint32_t* mNative;
    uint32_t At(size_t i) const { return mNative[i]; }
};

struct PaletteNative
{
    static constexpr bool kDirect = false;
    const uint32_t* mNative;
    const unsigned char* mIndices;
    uint32_t At(size_t i) const { return mNative[mIndices[i]]; }
};

// Walks every row of a draw run by run: theRuns holds, per source pixel, the
// pixels left in its run; theRun (destination, source index, count) draws
// one run, the destination stepping right, or left for a mirrored draw.
template <typename Pixel, bool Mirror, typename RunFn>
void WalkRuns(const SurfaceTarget& theTarget, const DrawPlace& thePlace, const unsigned char* theRuns,
              RunFn theRun)
{
    for (int j = 0; j < thePlace.mHeight; ++j)
    {
        Pixel* d = theTarget.Row<Pixel>(thePlace.mDestY + j) +
                   (Mirror ? thePlace.mDestX + thePlace.mWidth - 1 : thePlace.mDestX);
        size_t i = static_cast<size_t>(thePlace.mSrcY + j) * thePlace.mSrcPitch + thePlace.mSrcX;
        int aLeft = thePlace.mWidth;
        while (aLeft > 0)
        {
            int n = theRuns[i];
            if (n == 0)
                n = 1;
            if (n > aLeft)
                n = aLeft;
            theRun(d, i, n);
            d += Mirror ? -n : n;
            i += static_cast<size_t>(n);
            aLeft -= n;
        }
    }
}

// Alpha runs: transparent ones skipped, opaque ones through theOpaque,
// partial ones through thePartial, each pixel with its own value.
struct CopyKernel
{
    uint32_t operator()(uint32_t, uint32_t s) const { return s; }
};

// The untinted 32-bit blend: each channel of d scaled by 256 - a_s, the
// premultiplied source added (the sum stays within its byte).
struct Blend32Kernel
{
    uint32_t operator()(uint32_t d, uint32_t s) const
    {
        uint32_t ia = 256 - (s >> 24);
        return ((((d & 0x00FF00FF) * ia) >> 8) & 0x00FF00FF) + ((((d & 0x0000FF00) * ia) >> 8) & 0x0000FF00) + s;
    }
};

#if defined(__SSE2__)
// Blend32Kernel two pixels at a time: 16-bit lanes hold d x (256 - a),
// which never exceeds 65280.
inline void Blend32Run(uint32_t* d, const uint32_t* s, int n)
{
    const __m128i aZero = _mm_setzero_si128();
    const __m128i aColour = _mm_set1_epi32(0x00FFFFFF);
    int k = 0;
    for (; k + 2 <= n; k += 2)
    {
        __m128i aSource = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + k));
        __m128i aDest = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + k));
        short ia0 = static_cast<short>(256 - (s[k] >> 24));
        short ia1 = static_cast<short>(256 - (s[k + 1] >> 24));
        __m128i aWeights = _mm_set_epi16(ia1, ia1, ia1, ia1, ia0, ia0, ia0, ia0);
        __m128i aScaled = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(aDest, aZero), aWeights), 8);
        __m128i aResult = _mm_add_epi32(_mm_and_si128(_mm_packus_epi16(aScaled, aZero), aColour), aSource);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + k), aResult);
    }
    for (; k < n; ++k)
        d[k] = Blend32Kernel()(d[k], s[k]);
}
#endif

template <typename Pixel, bool Mirror, typename Source, typename OpaqueK, typename PartialK>
void BlendRuns(const SurfaceTarget& theTarget, const DrawPlace& thePlace, const Source& theSource,
               const unsigned char* theRuns, OpaqueK theOpaque, PartialK thePartial)
{
    const int aStep = Mirror ? -1 : 1;
    WalkRuns<Pixel, Mirror>(theTarget, thePlace, theRuns, [&](Pixel* d, size_t i, int n) {
        uint32_t a = theSource.At(i) >> 24;
        if (a == 0)
            return;
        if (std::is_same<OpaqueK, CopyKernel>::value && !Mirror && sizeof(Pixel) == 4 && Source::kDirect &&
            a == 255)
            std::memcpy(d, theSource.mNative + i, static_cast<size_t>(n) * 4);
        else if (a == 255)
            for (int k = 0; k < n; ++k)
                d[k * aStep] = static_cast<Pixel>(theOpaque(d[k * aStep], theSource.At(i + k)));
#if defined(__SSE2__)
        else if (std::is_same<PartialK, Blend32Kernel>::value && !Mirror && sizeof(Pixel) == 4 && Source::kDirect)
            Blend32Run(reinterpret_cast<uint32_t*>(d), theSource.mNative + i, n);
#endif
        else
            for (int k = 0; k < n; ++k)
                d[k * aStep] = static_cast<Pixel>(thePartial(d[k * aStep], theSource.At(i + k)));
    });
}

// Additive runs: black runs skipped, every other pixel added.
template <typename Pixel, bool Mirror, typename Source, typename AddK>
void AddRuns(const SurfaceTarget& theTarget, const DrawPlace& thePlace, const Source& theSource,
             const unsigned char* theRuns, AddK theAdd)
{
    const int aStep = Mirror ? -1 : 1;
    WalkRuns<Pixel, Mirror>(theTarget, thePlace, theRuns, [&](Pixel* d, size_t i, int n) {
        if ((theSource.At(i) & 0x00FFFFFF) == 0)
            return;
        for (int k = 0; k < n; ++k)
            d[k * aStep] = static_cast<Pixel>(theAdd(d[k * aStep], theSource.At(i + k)));
    });
}

// The normal-mode run walk with the kernels the layout and tint call for.
template <typename Pixel, bool Mirror, typename Source>
void DrawNormalRuns(const SurfaceTarget& t, const DrawPlace& thePlace, const Source& theSource,
                    const unsigned char* theRuns, const Color& theColor)
{
    const uint32_t K = t.mSpread;
    const uint32_t M0 = t.mMask[0], M1 = t.mMask[1], M2 = t.mMask[2];
    const bool is32 = sizeof(Pixel) == 4;
    CopyKernel aCopy;
    if (theColor.IsWhite())
    {
        if (is32)
            BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, aCopy, Blend32Kernel());
        else if (K != 0)
            BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, aCopy, [K](uint32_t d, uint32_t s) {
                uint32_t ia = (256 - (s >> 24)) >> 3;
                return Fold(((Spread(d, K) * ia) >> 5) & K) + (s & 0xFFFF);
            });
        else
            BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, aCopy, [=](uint32_t d, uint32_t s) {
                uint32_t ia = 256 - (s >> 24);
                return ((((d & M0) * ia) >> 8) & M0) + ((((d & M1) * ia) >> 8) & M1) + ((((d & M2) * ia) >> 8) & M2) +
                       s;
            });
        return;
    }

    TintFactors aTint(theColor);
    const uint32_t A = Channel255(theColor.mAlpha);
    const bool opaqueColor = A == 255;
    const uint32_t t0 = aTint.mT[0], t1 = aTint.mT[1], t2 = aTint.mT[2];
    auto ScaledInverse = [A](uint32_t s) { return 256 - (s >> 24) * A / 255; };
    if (aTint.IsGrey() && (is32 || K != 0))
    {
        const uint32_t g = t0;
        if (is32)
        {
            auto anOpaque = [g](uint32_t, uint32_t s) {
                return ((((s & 0x00FF00FF) * g) >> 8) & 0x00FF00FF) + ((((s & 0x0000FF00) * g) >> 8) & 0x0000FF00);
            };
            auto aBlend = [g, ScaledInverse](uint32_t d, uint32_t s) {
                uint32_t ia = ScaledInverse(s);
                return ((((d & 0x00FF00FF) * ia + (s & 0x00FF00FF) * g) >> 8) & 0x00FF00FF) +
                       ((((d & 0x0000FF00) * ia + (s & 0x0000FF00) * g) >> 8) & 0x0000FF00);
            };
            if (opaqueColor)
                BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, anOpaque, aBlend);
            else
                BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, aBlend, aBlend);
        }
        else
        {
            const uint32_t w = g >> 3;
            auto anOpaque = [K, w](uint32_t, uint32_t s) { return Fold(((Spread(s, K) * w) >> 5) & K); };
            auto aBlend = [K, w, ScaledInverse](uint32_t d, uint32_t s) {
                uint32_t ia = ScaledInverse(s) >> 3;
                return Fold(((Spread(s, K) * w + Spread(d, K) * ia) >> 5) & K);
            };
            if (opaqueColor)
                BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, anOpaque, aBlend);
            else
                BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, aBlend, aBlend);
        }
        return;
    }
    auto anOpaque = [=](uint32_t, uint32_t s) {
        return ((((s & M0) * t0) >> 8) & M0) + ((((s & M1) * t1) >> 8) & M1) + ((((s & M2) * t2) >> 8) & M2);
    };
    auto aBlend = [=](uint32_t d, uint32_t s) {
        uint32_t ia = ScaledInverse(s);
        return ((((d & M0) * ia + (s & M0) * t0) >> 8) & M0) + ((((d & M1) * ia + (s & M1) * t1) >> 8) & M1) +
               ((((d & M2) * ia + (s & M2) * t2) >> 8) & M2);
    };
    if (opaqueColor)
        BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, anOpaque, aBlend);
    else
        BlendRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, aBlend, aBlend);
}

template <typename Pixel, bool Mirror, typename Source>
void DrawAdditiveRuns(const SurfaceTarget& t, const DrawPlace& thePlace, const Source& theSource,
                      const unsigned char* theRuns, const Color& theColor)
{
    const uint32_t M0 = t.mMask[0], M1 = t.mMask[1], M2 = t.mMask[2];
    const int S0 = t.mShift[0], S1 = t.mShift[1], S2 = t.mShift[2];
    if (theColor.IsWhite())
    {
        AddRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, [=, &t](uint32_t d, uint32_t s) {
            return t.AddChannel(0, ((d & M0) + (s & M0)) >> S0) | t.AddChannel(1, ((d & M1) + (s & M1)) >> S1) |
                   t.AddChannel(2, ((d & M2) + (s & M2)) >> S2);
        });
        return;
    }
    TintFactors aTint(theColor);
    const uint32_t t0 = aTint.mT[0], t1 = aTint.mT[1], t2 = aTint.mT[2];
    AddRuns<Pixel, Mirror>(t, thePlace, theSource, theRuns, [=, &t](uint32_t d, uint32_t s) {
        return t.AddChannel(0, ((((s & M0) >> S0) * t0) >> 8) + ((d & M0) >> S0)) |
               t.AddChannel(1, ((((s & M1) >> S1) * t1) >> 8) + ((d & M1) >> S1)) |
               t.AddChannel(2, ((((s & M2) >> S2) * t2) >> 8) + ((d & M2) >> S2));
    });
}

// Picks the pixel size, direction and source form of a run walk.
template <bool Mirror, bool Additive>
void DispatchRuns(const SurfaceTarget& t, const DrawPlace& thePlace, MemoryImage* theSource,
                  const uint32_t* theNative, const unsigned char* theRuns, const Color& theColor)
{
    auto Draw = [&](auto thePixel, const auto& theReader) {
        using Pixel = decltype(thePixel);
        if (Additive)
            DrawAdditiveRuns<Pixel, Mirror>(t, thePlace, theReader, theRuns, theColor);
        else
            DrawNormalRuns<Pixel, Mirror>(t, thePlace, theReader, theRuns, theColor);
    };
    if (HasPalette(theSource))
    {
        PaletteNative aReader = {theNative, theSource->mPaletteIndices};
        if (t.mBitCount == 16)
            Draw(uint16_t(), aReader);
        else
            Draw(uint32_t(), aReader);
    }
    else
    {
        DirectNative aReader = {theNative};
        if (t.mBitCount == 16)
            Draw(uint16_t(), aReader);
        else
            Draw(uint32_t(), aReader);
    }
}

// Copies native values as they are, leaving out transparent ones when the
// source has any.
template <typename Pixel, bool SkipTransparent, typename Source>
void CopyNative(const SurfaceTarget& t, const DrawPlace& thePlace, const Source& theSource)
{
    for (int j = 0; j < thePlace.mHeight; ++j)
    {
        Pixel* d = t.Row<Pixel>(thePlace.mDestY + j) + thePlace.mDestX;
        size_t i = static_cast<size_t>(thePlace.mSrcY + j) * thePlace.mSrcPitch + thePlace.mSrcX;
        if (!SkipTransparent && sizeof(Pixel) == 4 && Source::kDirect)
        {
            std::memcpy(d, theSource.mNative + i, static_cast<size_t>(thePlace.mWidth) * 4);
            continue;
        }
        int k = 0;
#if defined(__SSE2__)
        if (!SkipTransparent && sizeof(Pixel) == 2 && Source::kDirect)
        {
            // the low halves of eight values: sign-extended first, so that
            // the saturating pack keeps them as they are
            const uint32_t* aFrom = theSource.mNative + i;
            for (; k + 8 <= thePlace.mWidth; k += 8)
            {
                __m128i aLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aFrom + k));
                __m128i aHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aFrom + k + 4));
                aLow = _mm_srai_epi32(_mm_slli_epi32(aLow, 16), 16);
                aHigh = _mm_srai_epi32(_mm_slli_epi32(aHigh, 16), 16);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_packs_epi32(aLow, aHigh));
            }
        }
#endif
        for (; k < thePlace.mWidth; ++k)
        {
            uint32_t s = theSource.At(i + k);
            if (!SkipTransparent || (s >> 24) != 0)
                d[k] = static_cast<Pixel>(s);
        }
    }
}

// The straight ARGB pixels of a volatile source blended without derived
// forms; every pixel is computed.
template <typename Pixel, typename Source, typename Kernel>
void BlendStraight(const SurfaceTarget& t, const DrawPlace& thePlace, const Source& theSource, Kernel theKernel)
{
    for (int j = 0; j < thePlace.mHeight; ++j)
    {
        Pixel* d = t.Row<Pixel>(thePlace.mDestY + j) + thePlace.mDestX;
        size_t i = static_cast<size_t>(thePlace.mSrcY + j) * thePlace.mSrcPitch + thePlace.mSrcX;
        for (int k = 0; k < thePlace.mWidth; ++k)
            d[k] = static_cast<Pixel>(theKernel(d[k], theSource.At(i + k)));
    }
}

template <typename Source>
void DrawVolatile(const SurfaceTarget& t, const DrawPlace& thePlace, const Source& theSource)
{
    const uint32_t M0 = t.mMask[0], M1 = t.mMask[1], M2 = t.mMask[2];
    if (t.mBitCount == 16)
    {
        if (gDisplayRGBOrder && t.mSpread == SPREAD_565)
            BlendStraight<uint16_t>(t, thePlace, theSource, [](uint32_t d, uint32_t p) {
                uint32_t P = ((p & 0xFC00) << 11) + ((p >> 3) & 0x1F) + ((p >> 8) & 0xF800);
                uint32_t X = Spread(d, SPREAD_565);
                return Fold(((((P - X) * (p >> 27)) >> 5) + X) & SPREAD_565);
            });
        else if (gDisplayRGBOrder && t.mSpread == SPREAD_555)
            BlendStraight<uint16_t>(t, thePlace, theSource, [](uint32_t d, uint32_t p) {
                uint32_t P = ((p >> 3) & 0x1F) + ((p >> 9) & 0x7C00) + ((p & 0xF800) << 10);
                uint32_t X = Spread(d, SPREAD_555);
                return Fold(((((P - X) * (p >> 27)) >> 5) + X) & SPREAD_555);
            });
        else
            BlendStraight<uint16_t>(t, thePlace, theSource, [=](uint32_t d, uint32_t p) {
                uint32_t a = p >> 24, ia = 256 - a;
                uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                return ((((d & M0) * ia + ((r * a * M0) >> 8) + (M0 >> 1)) >> 8) & M0) +
                       ((((d & M1) * ia + ((g * a * M1) >> 8) + (M1 >> 1)) >> 8) & M1) +
                       ((((d & M2) * ia + ((b * a * M2) >> 8) + (M2 >> 1)) >> 8) & M2);
            });
        return;
    }
    if (gDisplayRGBOrder)
        BlendStraight<uint32_t>(t, thePlace, theSource, [](uint32_t d, uint32_t p) {
            uint32_t a = p >> 24;
            uint32_t rb = d & 0x00FF00FF, g = d & 0x0000FF00;
            return ((((((p & 0x00FF00FF) - rb) * a) >> 8) + rb) & 0x00FF00FF) |
                   ((((((p & 0x0000FF00) - g) * a) >> 8) + g) & 0x0000FF00);
        });
    else
        BlendStraight<uint32_t>(t, thePlace, theSource, [=](uint32_t d, uint32_t p) {
            uint32_t a = p >> 24, ia = 256 - a;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return ((((d & M0) * ia + ((r * a) >> 8) * M0 + (M0 >> 1)) >> 8) & M0) +
                   ((((d & M1) * ia + ((g * a) >> 8) * M1 + (M1 >> 1)) >> 8) & M1) +
                   ((((d & M2) * ia + ((b * a) >> 8) * M2 + (M2 >> 1)) >> 8) & M2);
        });
}

struct PixelSource
{
    const uint32_t* mBits;
    uint32_t At(size_t i) const { return mBits[i]; }
};

struct PaletteSource
{
    const uint32_t* mColors;
    const unsigned char* mIndices;
    uint32_t At(size_t i) const { return mColors[mIndices[i]]; }
};

template <typename Pixel, typename Op> void ForEachPixel(const SurfaceTarget& t, const Rect& theRect, Op theOp)
{
    for (int y = theRect.mY; y < theRect.mY + theRect.mHeight; ++y)
    {
        Pixel* d = t.Row<Pixel>(y) + theRect.mX;
        for (int x = 0; x < theRect.mWidth; ++x)
            d[x] = static_cast<Pixel>(theOp(d[x]));
    }
}

template <typename Op> void ForEachSurfacePixel(const SurfaceTarget& t, const Rect& theRect, Op theOp)
{
    if (t.mBitCount == 16)
        ForEachPixel<uint16_t>(t, theRect, theOp);
    else
        ForEachPixel<uint32_t>(t, theRect, theOp);
}
}

void DDImage::SurfaceFillRectangle(const Rect& theRect, const Color& theColor)
{
    if (mNoLock)
        return;
    Rect aRect = theRect.Intersection(Rect(0, 0, mWidth, mHeight));
    if (aRect.mWidth <= 0 || aRect.mHeight <= 0)
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this))
        return;
    const uint32_t A = Channel255(theColor.mAlpha);
    uint32_t aColor = 0;
    if (A == 255)
    {
        // 16 bits round a channel up by one step, 32 bits store 255 as 254
        uint32_t aPlus = t.mBitCount == 16 ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            aColor |= (((ColorChannel(theColor, c) + aPlus) * t.mMask[c]) >> 8) & t.mMask[c];
        ForEachSurfacePixel(t, aRect, [aColor](uint32_t) { return aColor; });
    }
    else
    {
        uint32_t aRound = t.mBitCount == 16 ? 0x80 : 0x7F;
        for (int c = 0; c < 3; ++c)
            aColor += (((((ColorChannel(theColor, c) * A + aRound) >> 8) + 1) * t.mMask[c]) >> 8) & t.mMask[c];
        const uint32_t ia = 256 - A;
        const uint32_t M0 = t.mMask[0], M1 = t.mMask[1], M2 = t.mMask[2];
        if (t.mBitCount == 16)
            ForEachSurfacePixel(t, aRect, [=](uint32_t d) {
                return ((((d & M0) * ia + M0) >> 8) & M0) + ((((d & M1) * ia + M1) >> 8) & M1) +
                       ((((d & M2) * ia + M2) >> 8) & M2) + aColor;
            });
        else
            ForEachSurfacePixel(t, aRect, [=](uint32_t d) {
                return ((((d & M0) * ia) >> 8) & M0) + ((((d & M1) * ia) >> 8) & M1) + ((((d & M2) * ia) >> 8) & M2) +
                       aColor;
            });
    }
    NoteSurfaceWritten();
}

void DDImage::SurfaceFillRectangleAdditive(const Rect& theRect, const Color& theColor)
{
    if (mNoLock)
        return;
    Rect aRect = theRect.Intersection(Rect(0, 0, mWidth, mHeight));
    if (aRect.mWidth <= 0 || aRect.mHeight <= 0)
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this) || !t.AddTablesFit())
        return;
    TintFactors aTint(theColor);
    uint32_t k[3];
    for (int c = 0; c < 3; ++c)
        k[c] = aTint.mT[c] >> (8 - t.mChannelWidth[c]);
    ForEachSurfacePixel(t, aRect, [&t, k](uint32_t d) {
        uint32_t aResult = 0;
        for (int c = 0; c < 3; ++c)
            aResult |= t.AddChannel(c, ((d & t.mMask[c]) >> t.mShift[c]) + k[c]);
        return aResult;
    });
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawImage(Image* theImage, int theX, int theY, const Rect& theSrcRect, const Color& theColor)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr)
        return;
    DDImage* aSurfaceSource = dynamic_cast<DDImage*>(theImage);
    aSource->CommitBits();
    bool hasSourceSurface = aSurfaceSource != nullptr && aSurfaceSource->mSurface != nullptr;
    const bool isWhite = theColor.IsWhite();

    if (aSource->mIsVolatile && !hasSourceSurface && !mNoLock && isWhite)
    {
        bool aPalette = HasPalette(aSource);
        const uint32_t* aBits = aPalette ? nullptr : aSource->GetPixels();
        if (!aPalette && aBits == nullptr)
            return;
        DrawPlace aPlace;
        if (!PlaceDraw(*this, *aSource, theX, theY, theSrcRect, false, aPlace))
            return;
        SurfaceLock aLock(*this);
        SurfaceTarget t;
        if (!aLock.Held() || !t.Read(*this))
            return;
        if (aPalette)
            DrawVolatile(t, aPlace, PaletteSource{aSource->mPaletteColors, aSource->mPaletteIndices});
        else
            DrawVolatile(t, aPlace, PixelSource{aBits});
        NoteSurfaceWritten();
        return;
    }

    if (!aSource->mHasAlpha && theColor == gWhiteColor && hasSourceSurface &&
        (mWantVideoMemory || !aSurfaceSource->mWantVideoMemory))
    {
        RECT aDest = {theX, theY, theX + theSrcRect.mWidth, theY + theSrcRect.mHeight};
        RECT aSrc = {theSrcRect.mX, theSrcRect.mY, theSrcRect.mX + theSrcRect.mWidth,
                     theSrcRect.mY + theSrcRect.mHeight};
        BlitFrom(aSurfaceSource, aDest, aSrc);
        return;
    }

    if (mNoLock || !SourceReadable(aSource))
        return;
    DrawPlace aPlace;
    if (!PlaceDraw(*this, *aSource, theX, theY, theSrcRect, false, aPlace))
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this))
        return;
    const uint32_t* aNative = aSource->GetNativeAlphaData(mDisplay);
    if (!aSource->mHasAlpha && theColor == gWhiteColor)
    {
        auto Copy = [&](const auto& theReader) {
            using Reader = std::decay_t<decltype(theReader)>;
            if (t.mBitCount == 16 && aSource->mHasTrans)
                CopyNative<uint16_t, true, Reader>(t, aPlace, theReader);
            else if (t.mBitCount == 16)
                CopyNative<uint16_t, false, Reader>(t, aPlace, theReader);
            else if (aSource->mHasTrans)
                CopyNative<uint32_t, true, Reader>(t, aPlace, theReader);
            else
                CopyNative<uint32_t, false, Reader>(t, aPlace, theReader);
        };
        if (HasPalette(aSource))
            Copy(PaletteNative{aNative, aSource->mPaletteIndices});
        else
            Copy(DirectNative{aNative});
    }
    else
        DispatchRuns<false, false>(t, aPlace, aSource, aNative, aSource->GetRLAlphaData(), theColor);
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawImageAdditive(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                                       const Color& theColor)
{
    if (mNoLock)
        return;
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr || !SourceReadable(aSource))
        return;
    DrawPlace aPlace;
    if (!PlaceDraw(*this, *aSource, theX, theY, theSrcRect, false, aPlace))
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this) || !t.AddTablesFit())
        return;
    const uint32_t* aNative = aSource->GetNativeAlphaData(mDisplay);
    aSource->CommitBits();
    DispatchRuns<false, true>(t, aPlace, aSource, aNative, aSource->GetRLAdditiveData(mDisplay), theColor);
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawImageMirrored(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                                       const Color& theColor)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr)
        return;
    aSource->CommitBits();
    if (mNoLock || !SourceReadable(aSource))
        return;
    DrawPlace aPlace;
    if (!PlaceDraw(*this, *aSource, theX, theY, theSrcRect, true, aPlace))
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this))
        return;
    const uint32_t* aNative = aSource->GetNativeAlphaData(mDisplay);
    DispatchRuns<true, false>(t, aPlace, aSource, aNative, aSource->GetRLAlphaData(), theColor);
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawImageMirroredAdditive(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                                               const Color& theColor)
{
    if (mNoLock)
        return;
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr || !SourceReadable(aSource))
        return;
    DrawPlace aPlace;
    if (!PlaceDraw(*this, *aSource, theX, theY, theSrcRect, true, aPlace))
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this) || !t.AddTablesFit())
        return;
    const uint32_t* aNative = aSource->GetNativeAlphaData(mDisplay);
    aSource->CommitBits();
    DispatchRuns<true, true>(t, aPlace, aSource, aNative, aSource->GetRLAdditiveData(mDisplay), theColor);
    NoteSurfaceWritten();
}
}
