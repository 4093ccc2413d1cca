// The DDImage surface paths of the geometric draws: a bilinear, alpha
// weighted rotation stepped in 16.16 fixed point, a nearest-sample stretch
// (also mirrored) over the source's native values, matrix and triangle
// draws through the software rasteriser, and the coverage span fill.
#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/display/DDImage.h"
#include "framework/display/SurfaceTarget.h"
#include "framework/raster/TriVertex.h"

namespace Vesk
{
namespace
{
// ARGB texels of the source, straight or through the palette.
struct TexelBits
{
    static constexpr bool kContiguous = true;
    const uint32_t* mBits;
    uint32_t At(size_t i) const { return mBits[i]; }
    const uint32_t* Address(size_t i) const { return mBits + i; }
};

struct TexelPalette
{
    static constexpr bool kContiguous = false;
    const uint32_t* mColors;
    const unsigned char* mIndices;
    uint32_t At(size_t i) const { return mColors[mIndices[i]]; }
    const uint32_t* Address(size_t) const { return nullptr; }
};

// One bilinear sample: the channel sums in their ARGB positions and what is
// left of the destination's weight.
struct RotatedSample
{
    uint32_t mRed, mGreen, mBlue, mInverse;

    // The premultiplied colour 0xRRGGBB.
    uint32_t Packed() const
    {
        return ((mRed >> 24) << 16) | (((mGreen >> 16) & 0xFF) << 8) | ((mBlue >> 8) & 0xFF);
    }
};

// False when all four texels are transparent: the sample then weighs
// nothing and the destination keeps its colour bits.
template <bool TintAlpha, typename Source>
inline __attribute__((always_inline)) bool SampleAt(const Source& theSource, size_t theWidth, int32_t u, int32_t v,
                                                    uint32_t theTintAlpha, RotatedSample& s)
{
    size_t i = static_cast<size_t>(v >> 16) * theWidth + static_cast<size_t>(u >> 16);
    uint32_t fu = (static_cast<uint32_t>(u) & 0xFFFE) + 1;
    uint32_t fv = (static_cast<uint32_t>(v) & 0xFFFE) + 1;
    uint32_t gu = 0x10000 - fu, gv = 0x10000 - fv;
#if defined(__SSE2__)
    // Texels as 16-bit lanes, two per register: (c00, c10) and (c01, c11).
    // Every weight fits 16 bits, and _mm_mulhi_epu16 is exactly
    // (a x b) >> 16; a product of a channel and an alpha weight is at most
    // 255 x 254, and the four of a channel add up to at most 255 x 256.
    __m128i aTop, aBottom;
    if (Source::kContiguous)
    {
        aTop = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(theSource.Address(i)));
        aBottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(theSource.Address(i + theWidth)));
    }
    else
    {
        aTop = _mm_set_epi32(0, 0, static_cast<int>(theSource.At(i + 1)), static_cast<int>(theSource.At(i)));
        aBottom = _mm_set_epi32(0, 0, static_cast<int>(theSource.At(i + theWidth + 1)),
                                static_cast<int>(theSource.At(i + theWidth)));
    }
    if ((static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_or_si128(aTop, aBottom))) & 0xFF000000FF000000ull) == 0)
        return false;
    const __m128i aZero = _mm_setzero_si128();
    aTop = _mm_unpacklo_epi8(aTop, aZero);
    aBottom = _mm_unpacklo_epi8(aBottom, aZero);
    __m128i aHorizontal = _mm_set_epi16(static_cast<short>(fu), static_cast<short>(fu), static_cast<short>(fu),
                                        static_cast<short>(fu), static_cast<short>(gu), static_cast<short>(gu),
                                        static_cast<short>(gu), static_cast<short>(gu));
    __m128i aTopWeights = _mm_mulhi_epu16(aHorizontal, _mm_set1_epi16(static_cast<short>(gv)));
    __m128i aBottomWeights = _mm_mulhi_epu16(aHorizontal, _mm_set1_epi16(static_cast<short>(fv)));
    // each texel's alpha in all four of its lanes
    const int kAlpha = _MM_SHUFFLE(3, 3, 3, 3);
    __m128i aTopAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(aTop, kAlpha), kAlpha);
    __m128i aBottomAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(aBottom, kAlpha), kAlpha);
    aTopWeights = _mm_mulhi_epu16(aTopWeights, aTopAlpha);
    aBottomWeights = _mm_mulhi_epu16(aBottomWeights, aBottomAlpha);
    if (TintAlpha)
    {
        __m128i aTint = _mm_set1_epi16(static_cast<short>(theTintAlpha));
        aTopWeights = _mm_srli_epi16(_mm_mullo_epi16(aTopWeights, aTint), 8);
        aBottomWeights = _mm_srli_epi16(_mm_mullo_epi16(aBottomWeights, aTint), 8);
    }
    __m128i aWeightSum = _mm_add_epi16(aTopWeights, aBottomWeights);
    aWeightSum = _mm_add_epi16(aWeightSum, _mm_srli_si128(aWeightSum, 8));
    __m128i aSums = _mm_add_epi16(_mm_mullo_epi16(aTop, aTopWeights), _mm_mullo_epi16(aBottom, aBottomWeights));
    aSums = _mm_add_epi16(aSums, _mm_srli_si128(aSums, 8));
    uint64_t aLanes = static_cast<uint64_t>(_mm_cvtsi128_si64(aSums));
    s.mInverse = 256 - (static_cast<uint32_t>(_mm_cvtsi128_si32(aWeightSum)) & 0xFFFF);
    s.mBlue = static_cast<uint32_t>(aLanes & 0xFFFF);
    s.mGreen = static_cast<uint32_t>((aLanes >> 16) & 0xFFFF) << 8;
    s.mRed = static_cast<uint32_t>((aLanes >> 32) & 0xFFFF) << 16;
#else
    uint32_t c00 = theSource.At(i), c10 = theSource.At(i + 1);
    uint32_t c01 = theSource.At(i + theWidth), c11 = theSource.At(i + theWidth + 1);
    if (((c00 | c10 | c01 | c11) >> 24) == 0)
        return false;
    uint32_t a00 = ((((gu * gv) >> 16) * (c00 >> 24)) >> 16);
    uint32_t a10 = ((((fu * gv) >> 16) * (c10 >> 24)) >> 16);
    uint32_t a01 = ((((gu * fv) >> 16) * (c01 >> 24)) >> 16);
    uint32_t a11 = ((((fu * fv) >> 16) * (c11 >> 24)) >> 16);
    if (TintAlpha)
    {
        a00 = (a00 * theTintAlpha) >> 8;
        a10 = (a10 * theTintAlpha) >> 8;
        a01 = (a01 * theTintAlpha) >> 8;
        a11 = (a11 * theTintAlpha) >> 8;
    }
    s.mInverse = 256 - (a00 + a10 + a01 + a11);
    // red and blue share one multiply: the weights add up to at most 256,
    // so blue's sum never reaches red's bits
    uint32_t aRedBlue = (c00 & 0xFF00FF) * a00 + (c10 & 0xFF00FF) * a10 + (c01 & 0xFF00FF) * a01 +
                        (c11 & 0xFF00FF) * a11;
    s.mRed = aRedBlue & 0xFFFF0000;
    s.mBlue = aRedBlue & 0x0000FFFF;
    s.mGreen = (c00 & 0xFF00) * a00 + (c10 & 0xFF00) * a10 + (c01 & 0xFF00) * a01 + (c11 & 0xFF00) * a11;
#endif
    return true;
}

// Narrows a row's column range [first, last] so that every sample of the
// axis stays inside the source rectangle with its right or lower
// neighbour; false when no sample of the row does.
bool NarrowColumns(int64_t q, int64_t D, int64_t n, bool uAxis, int64_t& first, int64_t& last)
{
    if (D >= 1)
    {
        if ((q >> 16) >= n - 1)
            return false;
        first = std::max<int64_t>(first, (0x10000 - q) / D);
        last = std::min<int64_t>(last, ((n << 16) - q - 0x17FFF) / D);
    }
    else if (D <= -1)
    {
        if ((q >> 16) < 0)
            return false;
        first = std::max<int64_t>(first, ((n << 16) - q - 0x27FFF) / D);
        last = std::min<int64_t>(last, uAxis ? (0x7FFF - q) / D : -(q / D));
    }
    else if (q < 0 || q >= (n << 16) - 0x10000)
        return false;
    return true;
}

struct RotationSetup
{
    int mX0, mY0;
    int64_t mLast;
    double mRows;
    double mCos, mSin, mDxc, mDxs;
    float mCenterX, mCenterY, mX, mY;
    int32_t mStepU, mStepV;
    int mSrcWidth, mSrcHeight;
    size_t mSourceWidth; // of the whole source picture
};

template <typename Pixel, bool TintAlpha = false, typename Source, typename Blend>
void RotateRows(const SurfaceTarget& t, const RotationSetup& p, const Source& theSource, uint32_t theTintAlpha,
                Blend theBlend)
{
    const uint32_t aColourBits = t.mMask[0] | t.mMask[1] | t.mMask[2];
    for (int r = 0; r < p.mRows; ++r)
    {
        int Y = p.mY0 + r;
        float dy = static_cast<float>(Y - p.mCenterY - p.mY);
        int32_t ur = static_cast<int32_t>((p.mDxc - dy * p.mSin + p.mCenterX) * 65536);
        int32_t vr = static_cast<int32_t>((dy * p.mCos + p.mDxs + p.mCenterY) * 65536);
        int64_t first = 0, last = p.mLast;
        if (!NarrowColumns(ur, p.mStepU, p.mSrcWidth, true, first, last) ||
            !NarrowColumns(vr, p.mStepV, p.mSrcHeight, false, first, last) || first > last)
            continue;
        int32_t u = static_cast<int32_t>(ur + first * p.mStepU);
        int32_t v = static_cast<int32_t>(vr + first * p.mStepV);
        Pixel* d = t.Row<Pixel>(Y) + p.mX0;
        for (int64_t i = first; i <= last; ++i)
        {
            RotatedSample s;
            if (SampleAt<TintAlpha>(theSource, p.mSourceWidth, u, v, theTintAlpha, s))
                d[i] = static_cast<Pixel>(theBlend(static_cast<uint32_t>(d[i]), s));
            else
                d[i] = static_cast<Pixel>(d[i] & aColourBits);
            u += p.mStepU;
            v += p.mStepV;
        }
    }
}

template <typename Pixel, typename Source>
void RotateWithBlend(const SurfaceTarget& t, const RotationSetup& p, const Source& theSource,
                     const Color& theColor, int theDrawMode)
{
    const uint32_t M0 = t.mMask[0], M1 = t.mMask[1], M2 = t.mMask[2];
    const int s0 = t.mShift[0], s1 = t.mShift[1], s2 = t.mShift[2];
    const int w0 = t.mChannelWidth[0], w1 = t.mChannelWidth[1], w2 = t.mChannelWidth[2];
    if (theDrawMode == DRAW_MODE_ADDITIVE)
    {
        if (!t.AddTablesFit())
            return;
        TintFactors aTint(theColor);
        const uint32_t f0 = aTint.mT[0], f1 = aTint.mT[1], f2 = aTint.mT[2];
        RotateRows<Pixel>(t, p, theSource, 0, [=, &t](uint32_t d, const RotatedSample& s) {
            uint32_t kR = ((s.mRed >> (32 - w0)) * f0) >> 8;
            uint32_t kG = (s.mGreen * f1) >> (32 - w1);
            uint32_t kB = (s.mBlue * f2) >> (24 - w2);
            return t.AddChannel(0, kR + ((d & M0) >> s0)) | t.AddChannel(1, kG + ((d & M1) >> s1)) |
                   t.AddChannel(2, kB + ((d & M2) >> s2));
        });
        return;
    }
    const bool white = theColor.IsWhite();
    if (white && gDisplayRGBOrder && t.mBitCount == 32)
    {
        RotateRows<Pixel>(t, p, theSource, 0, [](uint32_t d, const RotatedSample& s) {
            uint32_t X = ((s.mRed + s.mBlue) & 0xFF00FF00) + (d & 0xFF00FF) * s.mInverse;
            uint32_t Y = (s.mGreen & 0xFFFF0000) + (d & 0xFF00) * s.mInverse;
            return ((X & 0xFF00FF00) | (Y & 0x00FF0000)) >> 8;
        });
        return;
    }
    if (white && gDisplayRGBOrder && t.mSpread == SPREAD_565)
    {
        RotateRows<Pixel>(t, p, theSource, 0, [](uint32_t d, const RotatedSample& s) {
            uint32_t P = s.Packed();
            uint32_t Z = (((Spread(d, SPREAD_565) * (s.mInverse >> 3)) >> 5) & SPREAD_565) + ((P & 0xFC00) << 11) +
                         ((P >> 3) & 0x1F) + ((P >> 8) & 0xF800);
            return Fold(Z);
        });
        return;
    }
    if (white && gDisplayRGBOrder && t.mSpread == SPREAD_555)
    {
        RotateRows<Pixel>(t, p, theSource, 0, [](uint32_t d, const RotatedSample& s) {
            uint32_t P = s.Packed();
            uint32_t Z = (((Spread(d, SPREAD_555) * (s.mInverse >> 3)) >> 5) & SPREAD_555) + ((P >> 3) & 0x1F) +
                         ((P >> 9) & 0x7C00) + ((P & 0xF800) << 10);
            return Fold(Z);
        });
        return;
    }
    // the general blend, channel by channel, with or without a tint
    const uint32_t A = Channel255(theColor.mAlpha);
    const uint32_t r1 = ColorChannel(theColor, 0) + 1, g1 = ColorChannel(theColor, 1) + 1,
                   b1 = ColorChannel(theColor, 2) + 1;
    auto aBlend = [=](uint32_t d, const RotatedSample& s) {
        uint32_t aRed, aGreen, aBlue;
        if (white)
        {
            aRed = (s.mRed >> (32 - w0)) << s0;
            aGreen = (s.mGreen >> (24 - w1)) << s1;
            aBlue = (s.mBlue >> (16 - w2)) << s2;
        }
        else
        {
            aRed = (((s.mRed >> 8) * r1) >> (32 - w0)) << s0;
            aGreen = (((s.mGreen >> 8) * g1) >> (24 - w1)) << s1;
            aBlue = (((s.mBlue >> 8) * b1) >> (16 - w2)) << s2;
        }
        return (aRed + ((((d & M0) * s.mInverse) >> 8) & M0)) | (aGreen + ((((d & M1) * s.mInverse) >> 8) & M1)) |
               (aBlue + ((((d & M2) * s.mInverse) >> 8) & M2));
    };
    if (white)
        RotateRows<Pixel>(t, p, theSource, A, aBlend);
    else
        RotateRows<Pixel, true>(t, p, theSource, A, aBlend);
}

template <typename Pixel, typename Op>
void StretchRows(const SurfaceTarget& t, const Rect& theDest, const RectD& theSrc, bool mirrored,
                 int theSourceWidth, int theSourceHeight, Op theOp)
{
    int32_t us = static_cast<int32_t>(theSrc.mX * 65536);
    int32_t v = static_cast<int32_t>(theSrc.mY * 65536);
    int32_t du = static_cast<int32_t>(theSrc.mWidth * 65536 / theDest.mWidth);
    int32_t dv = static_cast<int32_t>(theSrc.mHeight * 65536 / theDest.mHeight);
    for (int j = 0; j < theDest.mHeight; ++j, v += dv)
    {
        // a rounding step past the last source row or column reads the last
        int aRow = std::min(std::max(v >> 16, 0), theSourceHeight - 1);
        Pixel* d = t.Row<Pixel>(theDest.mY + j) + (mirrored ? theDest.mX + theDest.mWidth - 1 : theDest.mX);
        int aStep = mirrored ? -1 : 1;
        int32_t u = us;
        size_t aRowStart = static_cast<size_t>(aRow) * theSourceWidth;
        for (int i = 0; i < theDest.mWidth; ++i, u += du)
        {
            int aColumn = std::min(std::max(u >> 16, 0), theSourceWidth - 1);
            Pixel& aPixel = d[i * aStep];
            aPixel = static_cast<Pixel>(theOp(aPixel, aRowStart + static_cast<size_t>(aColumn)));
        }
    }
}

template <typename Pixel, typename Source>
void StretchWithBlend(const SurfaceTarget& t, const Rect& theDest, const RectD& theSrc, bool mirrored,
                      const MemoryImage& theImage, const Source& theSource, const Color& theColor, int theDrawMode)
{
    const uint32_t M0 = t.mMask[0], M1 = t.mMask[1], M2 = t.mMask[2];
    const int s0 = t.mShift[0], s1 = t.mShift[1], s2 = t.mShift[2];
    TintFactors aTint(theColor);
    const uint32_t f0 = aTint.mT[0], f1 = aTint.mT[1], f2 = aTint.mT[2];
    const uint32_t A = Channel255(theColor.mAlpha);
    const bool white = theColor.IsWhite();
    auto Run = [&](auto theOp) {
        StretchRows<Pixel>(t, theDest, theSrc, mirrored, theImage.mWidth, theImage.mHeight, theOp);
    };
    if (theDrawMode == DRAW_MODE_ADDITIVE)
    {
        if (!t.AddTablesFit())
            return;
        if (white)
            Run([=, &t, &theSource](uint32_t d, size_t i) {
                uint32_t s = theSource.At(i);
                if (s == 0)
                    return d;
                return t.AddChannel(0, ((d & M0) + (s & M0)) >> s0) | t.AddChannel(1, ((d & M1) + (s & M1)) >> s1) |
                       t.AddChannel(2, ((d & M2) + (s & M2)) >> s2);
            });
        else
            Run([=, &t, &theSource](uint32_t d, size_t i) {
                uint32_t s = theSource.At(i);
                if (s == 0)
                    return d;
                return t.AddChannel(0, ((((s & M0) >> s0) * f0) >> 8) + ((d & M0) >> s0)) |
                       t.AddChannel(1, ((((s & M1) >> s1) * f1) >> 8) + ((d & M1) >> s1)) |
                       t.AddChannel(2, ((((s & M2) >> s2) * f2) >> 8) + ((d & M2) >> s2));
            });
        return;
    }
    if (white)
        Run([=, &theSource](uint32_t d, size_t i) {
            uint32_t s = theSource.At(i);
            uint32_t a = s >> 24;
            if (a == 0)
                return d;
            uint32_t ia = 256 - a;
            return ((((d & M0) * ia) >> 8) & M0) + ((((d & M1) * ia) >> 8) & M1) + ((((d & M2) * ia) >> 8) & M2) + s;
        });
    else
        Run([=, &theSource](uint32_t d, size_t i) {
            uint32_t s = theSource.At(i);
            uint32_t a = (s >> 24) * A / 255;
            if (a == 0)
                return d;
            uint32_t ia = 256 - a;
            return ((((d & M0) * ia + (s & M0) * f0) >> 8) & M0) + ((((d & M1) * ia + (s & M1) * f1) >> 8) & M1) +
                   ((((d & M2) * ia + (s & M2) * f2) >> 8) & M2);
        });
}

struct NativeDirect
{
    const uint32_t* mNative;
    uint32_t At(size_t i) const { return mNative[i]; }
};

struct NativePalette
{
    const uint32_t* mNative;
    const unsigned char* mIndices;
    uint32_t At(size_t i) const { return mNative[mIndices[i]]; }
};

// The rasteriser's code for the locked surface; 0 for a 16-bit layout it
// has no routines for.
int RasterFormat(const DDSURFACEDESC& theDesc)
{
    const DDPIXELFORMAT& f = theDesc.ddpfPixelFormat;
    if (f.dwRGBBitCount == 32)
        return PIXFMT_X8R8G8B8;
    if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x07E0 && f.dwBBitMask == 0x001F)
        return PIXFMT_R5G6B5;
    if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0x7C00 && f.dwGBitMask == 0x03E0 && f.dwBBitMask == 0x001F)
        return PIXFMT_X1R5G5B5;
    return 0;
}

bool RectInside(const Rect& theRect, int theWidth, int theHeight)
{
    return theRect.mX >= 0 && theRect.mY >= 0 && theRect.mWidth >= 0 && theRect.mHeight >= 0 &&
           theRect.mX + theRect.mWidth <= theWidth && theRect.mY + theRect.mHeight <= theHeight;
}
}

void DDImage::SurfaceDrawRotated(Image* theImage, float theX, float theY, const Rect& theSrcRect,
                                 const Rect& theClip, const Color& theColor, int theDrawMode, double theAngle,
                                 float theCenterX, float theCenterY)
{
    RectD B;
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    if (!ComputeRotatedClip(theX, theY, theSrcRect, aClip, B, theCenterX, theCenterY, theAngle))
        return;
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr || !RectInside(theSrcRect, aSource->mWidth, aSource->mHeight))
        return;
    aSource->CommitBits();
    bool aPalette = HasPalette(aSource);
    const uint32_t* aBits = aPalette ? nullptr : aSource->GetPixels();
    if (!aPalette && aBits == nullptr)
        return;

    RotationSetup p;
    p.mCos = std::cos(theAngle);
    p.mSin = std::sin(theAngle);
    p.mStepU = static_cast<int32_t>(p.mCos * 65536);
    p.mStepV = static_cast<int32_t>(p.mSin * 65536);
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this))
        return;
    p.mX0 = static_cast<int>(B.mX);
    p.mY0 = static_cast<int>(B.mY);
    p.mLast = static_cast<int64_t>(B.mWidth - 1.0);
    p.mRows = B.mHeight;
    float dx = static_cast<float>(p.mX0 - theCenterX - theX);
    p.mDxc = dx * p.mCos;
    p.mDxs = dx * p.mSin;
    p.mCenterX = theCenterX;
    p.mCenterY = theCenterY;
    p.mX = theX;
    p.mY = theY;
    p.mSrcWidth = theSrcRect.mWidth;
    p.mSrcHeight = theSrcRect.mHeight;
    p.mSourceWidth = static_cast<size_t>(aSource->mWidth);
    size_t anOrigin = static_cast<size_t>(theSrcRect.mY) * aSource->mWidth + theSrcRect.mX;

    auto Draw = [&](const auto& theTexels) {
        if (t.mBitCount == 16)
            RotateWithBlend<uint16_t>(t, p, theTexels, theColor, theDrawMode);
        else
            RotateWithBlend<uint32_t>(t, p, theTexels, theColor, theDrawMode);
    };
    if (aPalette)
        Draw(TexelPalette{aSource->mPaletteColors, aSource->mPaletteIndices + anOrigin});
    else
        Draw(TexelBits{aBits + anOrigin});
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawStretched(Image* theImage, const Rect& theDestRect, const RectD& theSrcRect,
                                   const Color& theColor, int theDrawMode, bool mirrored)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr || aSource->mWidth <= 0 || aSource->mHeight <= 0 || !SourceReadable(aSource))
        return;
    if (theDestRect.mWidth <= 0 || theDestRect.mHeight <= 0 || !RectInside(theDestRect, mWidth, mHeight))
        return;
    aSource->CommitBits();
    const uint32_t* aNative = aSource->GetNativeAlphaData(mDisplay);
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this))
        return;
    auto Draw = [&](const auto& theReader) {
        if (t.mBitCount == 16)
            StretchWithBlend<uint16_t>(t, theDestRect, theSrcRect, mirrored, *aSource, theReader, theColor,
                                       theDrawMode);
        else
            StretchWithBlend<uint32_t>(t, theDestRect, theSrcRect, mirrored, *aSource, theReader, theColor,
                                       theDrawMode);
    };
    if (HasPalette(aSource))
        Draw(NativePalette{aNative, aSource->mPaletteIndices});
    else
        Draw(NativeDirect{aNative});
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawTransformed(Image* theImage, float theX, float theY, const FloatMatrix3& theMatrix,
                                     const Rect& theClip, const Color& theColor, const Rect& theSrcRect,
                                     bool smoothSampling, const Rect* theScissor)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr || !SourceReadable(aSource))
        return;
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    SurfaceLock aLock(*this);
    if (!aLock.Held())
        return;
    int aFormat = RasterFormat(mSurfaceDesc);
    if (aFormat == 0 || mSurfaceDesc.lpSurface == nullptr)
        return;
    DrawTransformedToBits(theSrcRect, theImage, theX, theY, theMatrix, aClip, theColor, mSurfaceDesc.lpSurface,
                          static_cast<int>(mSurfaceDesc.lPitch), aFormat, smoothSampling, theScissor);
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawTriangles(Image* theImage, const TriVertex* theVertices, int theTriangleCount,
                                   const Rect& theClip, const Color& theColor, float theOffsetX, float theOffsetY,
                                   bool smoothSampling)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource != nullptr && !SourceReadable(aSource))
        return;
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    SurfaceLock aLock(*this);
    if (!aLock.Held())
        return;
    int aFormat = RasterFormat(mSurfaceDesc);
    if (aFormat == 0 || mSurfaceDesc.lpSurface == nullptr)
        return;
    DrawTrianglesToBits(theImage, theTriangleCount, theVertices, aClip, theColor, mSurfaceDesc.lpSurface,
                        static_cast<int>(mSurfaceDesc.lPitch), aFormat, theOffsetX, theOffsetY, smoothSampling);
    NoteSurfaceWritten();
}

void DDImage::SurfaceFillCoverage(const Span* theSpans, int theCount, const Color& theColor,
                                  const unsigned char* theCoverage, int theCoverX, int theCoverY, int theCoverPitch)
{
    if (theCount <= 0 || theSpans == nullptr || theCoverage == nullptr)
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this))
        return;
    uint32_t pc = 0;
    for (int c = 0; c < 3; ++c)
        pc |= ((ColorChannel(theColor, c) * t.mMask[c]) >> 8) & t.mMask[c];
    const uint32_t A = Channel255(theColor.mAlpha);
    for (int s = 0; s < theCount; ++s)
    {
        const Span& aSpan = theSpans[s];
        if (aSpan.mY < 0 || aSpan.mY >= mHeight)
            continue;
        int aFrom = std::max(aSpan.mX, 0);
        int aTo = std::min(aSpan.mX + aSpan.mWidth, mWidth);
        const unsigned char* aMask =
            theCoverage + static_cast<ptrdiff_t>(aSpan.mY - theCoverY) * theCoverPitch - theCoverX;
        for (int x = aFrom; x < aTo; ++x)
        {
            uint32_t k = ((aMask[x] + 1u) * A) >> 8;
            auto Blend = [&](uint32_t d) {
                uint32_t aResult = 0;
                for (int c = 0; c < 3; ++c)
                    aResult |= ((((d & t.mMask[c]) * (256 - k)) + (pc & t.mMask[c]) * k) >> 8) & t.mMask[c];
                return aResult;
            };
            if (t.mBitCount == 16)
            {
                uint16_t& d = t.Row<uint16_t>(aSpan.mY)[x];
                d = static_cast<uint16_t>(Blend(d));
            }
            else
            {
                uint32_t& d = t.Row<uint32_t>(aSpan.mY)[x];
                d = Blend(d);
            }
        }
    }
    NoteSurfaceWritten();
}
}
