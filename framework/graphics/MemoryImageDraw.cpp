// The software fills, lines and copies of MemoryImage. Callers clip first;
// every operation still keeps to the picture's bounds so that a bad request
// can never write outside the pixels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "framework/graphics/MemoryImage.h"

namespace Vesk
{

namespace
{

inline uint32_t Clamp255(int theValue)
{
    return static_cast<uint32_t>(std::min(std::max(theValue, 0), 255));
}

// Source over destination with coverage a (1..255): the new alpha is the
// union of both coverages, the source weight h is renormalised by it.
inline void CoverageWeights(uint32_t theCoverage, uint32_t theDestAlpha, uint32_t& theNewAlpha,
                            uint32_t& theWeight)
{
    theNewAlpha = theDestAlpha + (255 - theDestAlpha) * theCoverage / 255;
    theWeight = theCoverage * 255 / theNewAlpha;
}

inline uint32_t CompositeFill(uint32_t theDest, uint32_t theColor, uint32_t theCoverage)
{
    uint32_t aNewAlpha, h;
    CoverageWeights(theCoverage, theDest >> 24, aNewAlpha, h);
    uint32_t aRed = (((theColor >> 16) & 0xFF) * h + ((theDest >> 16) & 0xFF) * (256 - h)) >> 8;
    uint32_t aGreen = (((theColor >> 8) & 0xFF) * h + ((theDest >> 8) & 0xFF) * (256 - h)) >> 8;
    uint32_t aBlue = ((theColor & 0xFF) * h + (theDest & 0xFF) * (256 - h)) >> 8;
    return (aNewAlpha << 24) | (aRed << 16) | (aGreen << 8) | aBlue;
}

// One pixel of a blended fill, with the weights of its destination alpha
// from the fill's tables.
inline uint32_t BlendFillPixel(uint32_t d, uint32_t theColor, const uint32_t* theNewAlpha, const uint32_t* theWeight)
{
    uint32_t Ad = d >> 24, h = theWeight[Ad], g = 256 - h;
    uint32_t aRed = (((theColor >> 16) & 0xFF) * h + ((d >> 16) & 0xFF) * g) >> 8;
    uint32_t aGreen = (((theColor >> 8) & 0xFF) * h + ((d >> 8) & 0xFF) * g) >> 8;
    uint32_t aBlue = ((theColor & 0xFF) * h + (d & 0xFF) * g) >> 8;
    return (theNewAlpha[Ad] << 24) | (aRed << 16) | (aGreen << 8) | aBlue;
}

#if defined(__x86_64__) || defined(__i386__)
const bool gFillWithAvx2 = __builtin_cpu_supports("avx2");

// An opaque fill's span, 32 then 8 pixels a store group; returns how many
// pixels it did.
__attribute__((target("avx2"))) int FillSpanWide(uint32_t* theRow, int theCount, uint32_t theColor)
{
    const __m256i v = _mm256_set1_epi32(static_cast<int>(theColor));
    int x = 0;
    for (; x + 32 <= theCount; x += 32)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(theRow + x), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(theRow + x + 8), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(theRow + x + 16), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(theRow + x + 24), v);
    }
    for (; x + 8 <= theCount; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(theRow + x), v);
    return x;
}

// A blended fill's span, eight pixels at a time. Eight pixels of one
// destination alpha (the usual case: an opaque picture) share its weights
// and are blended in 16-bit lanes, where C * h + D * (256 - h) stays below
// 2^16: the same sums and the same truncation as BlendFillPixel. Eight of
// mixed alphas go through BlendFillPixel. Returns how many pixels it did.
__attribute__((target("avx2"))) int BlendFillSpanWide(uint32_t* theRow, int theCount, uint32_t theColor,
                                                      const uint32_t* theNewAlpha, const uint32_t* theWeight)
{
    const __m256i aZero = _mm256_setzero_si256();
    const __m256i aColorBytes = _mm256_set1_epi32(static_cast<int>(theColor & 0xFFFFFF));
    const __m256i aColor16 = _mm256_unpacklo_epi8(aColorBytes, aZero); // same in every pixel
    const __m256i aRgbMask = _mm256_set1_epi32(0x00FFFFFF);
    uint32_t aLastAlpha = 256;
    __m256i aSourceTerm = aZero, aDestWeight = aZero, anAlpha = aZero;
    int x = 0;
    for (; x + 8 <= theCount; x += 8)
    {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(theRow + x));
        uint32_t Ad = theRow[x] >> 24;
        __m256i aSame = _mm256_cmpeq_epi32(_mm256_srli_epi32(d, 24), _mm256_set1_epi32(static_cast<int>(Ad)));
        if (_mm256_movemask_epi8(aSame) != -1)
        {
            for (int i = 0; i < 8; ++i)
                theRow[x + i] = BlendFillPixel(theRow[x + i], theColor, theNewAlpha, theWeight);
            continue;
        }
        if (Ad != aLastAlpha)
        {
            aLastAlpha = Ad;
            uint32_t h = theWeight[Ad];
            aSourceTerm = _mm256_mullo_epi16(aColor16, _mm256_set1_epi16(static_cast<short>(h)));
            aDestWeight = _mm256_set1_epi16(static_cast<short>(256 - h));
            anAlpha = _mm256_set1_epi32(static_cast<int>(theNewAlpha[Ad] << 24));
        }
        __m256i aLow = _mm256_unpacklo_epi8(d, aZero), aHigh = _mm256_unpackhi_epi8(d, aZero);
        aLow = _mm256_srli_epi16(_mm256_add_epi16(aSourceTerm, _mm256_mullo_epi16(aLow, aDestWeight)), 8);
        aHigh = _mm256_srli_epi16(_mm256_add_epi16(aSourceTerm, _mm256_mullo_epi16(aHigh, aDestWeight)), 8);
        __m256i aResult = _mm256_and_si256(_mm256_packus_epi16(aLow, aHigh), aRgbMask);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(theRow + x), _mm256_or_si256(aResult, anAlpha));
    }
    return x;
}
#endif

// Cuts theRect to a width x height area.
Rect ClipToPicture(const Rect& theRect, int theWidth, int theHeight)
{
    return theRect.Intersection(Rect(0, 0, theWidth, theHeight));
}

// Reads source pixels from 32-bit pixels or through the palette, without
// taking a palettized source out of its palette form.
struct SourcePixels
{
    const uint32_t* mBits;
    const unsigned char* mIndices;
    const uint32_t* mPalette;
    int mWidth;

    explicit SourcePixels(MemoryImage* theImage)
    {
        mWidth = theImage->mWidth;
        if (theImage->mBits == nullptr && theImage->mPaletteIndices != nullptr &&
            theImage->mPaletteColors != nullptr)
        {
            mBits = nullptr;
            mIndices = theImage->mPaletteIndices;
            mPalette = theImage->mPaletteColors;
        }
        else
        {
            mBits = theImage->GetPixels();
            mIndices = nullptr;
            mPalette = nullptr;
        }
    }

    uint32_t At(int theX, int theY) const
    {
        size_t i = static_cast<size_t>(theY) * mWidth + theX;
        return mBits != nullptr ? mBits[i] : mPalette[mIndices[i]];
    }
};

} // namespace

void MemoryImage::FillRectangle(const Rect& theRect, const Color& theColor, int)
{
    uint32_t* aBits = GetPixels();
    Rect aRect = ClipToPicture(theRect, mWidth, mHeight);
    uint32_t aColor = theColor.ToInt();
    uint32_t anAlpha = aColor >> 24;
    if (aRect.mWidth > 0 && aRect.mHeight > 0 && anAlpha == 255)
    {
        // Whole rows are one span.
        int aRows = aRect.mHeight, aSpan = aRect.mWidth;
        if (aRect.mX == 0 && aRect.mWidth == mWidth)
        {
            aSpan = aRect.mWidth * aRect.mHeight;
            aRows = 1;
        }
        for (int y = aRect.mY; y < aRect.mY + aRows; y++)
        {
            uint32_t* aRow = aBits + static_cast<size_t>(y) * mWidth + aRect.mX;
            int x = 0;
#if defined(__x86_64__) || defined(__i386__)
            if (gFillWithAvx2)
                x = FillSpanWide(aRow, aSpan, aColor);
#endif
#if defined(__SSE2__)
            const __m128i aFour = _mm_set1_epi32(static_cast<int>(aColor));
            for (; x + 4 <= aSpan; x += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(aRow + x), aFour);
#endif
            for (; x < aSpan; x++)
                aRow[x] = aColor;
        }
    }
    else if (aRect.mWidth > 0 && aRect.mHeight > 0 && anAlpha != 0)
    {
        // The weights depend only on the destination alpha: one table per
        // fill instead of two divisions per pixel.
        uint32_t aNewAlpha[256], aWeight[256];
        for (uint32_t d = 0; d < 256; d++)
            CoverageWeights(anAlpha, d, aNewAlpha[d], aWeight[d]);
        for (int y = aRect.mY; y < aRect.mY + aRect.mHeight; y++)
        {
            uint32_t* aRow = aBits + static_cast<size_t>(y) * mWidth + aRect.mX;
            int x = 0;
#if defined(__x86_64__) || defined(__i386__)
            if (gFillWithAvx2)
                x = BlendFillSpanWide(aRow, aRect.mWidth, aColor, aNewAlpha, aWeight);
#endif
            for (; x < aRect.mWidth; x++)
                aRow[x] = BlendFillPixel(aRow[x], aColor, aNewAlpha, aWeight);
        }
    }
    MarkBitsChanged();
}

void MemoryImage::ClearRectangle(const Rect& theRect)
{
    uint32_t* aBits = GetPixels();
    Rect aRect = ClipToPicture(theRect, mWidth, mHeight);
    for (int y = aRect.mY; y < aRect.mY + aRect.mHeight; y++)
        std::memset(aBits + static_cast<size_t>(y) * mWidth + aRect.mX, 0,
                    aRect.mWidth * sizeof(uint32_t));
    MarkBitsChanged();
}

void MemoryImage::FillSpansWithCoverage(const Span* theSpans, int theCount,
                                        const Color& theColor, int,
                                        const unsigned char* theCoverage, int theCoverX,
                                        int theCoverY, int theCoverPitch, int)
{
    uint32_t* aBits = GetPixels();
    uint32_t aColor = theColor.ToInt();
    uint32_t anAlpha = Clamp255(theColor.mAlpha);
    for (int s = 0; s < theCount; s++)
    {
        Rect aRect = ClipToPicture(Rect(theSpans[s].mX, theSpans[s].mY, theSpans[s].mWidth, 1),
                                   mWidth, mHeight);
        for (int x = aRect.mX; x < aRect.mX + aRect.mWidth; x++)
        {
            int y = aRect.mY;
            uint32_t k = theCoverage[static_cast<ptrdiff_t>(y - theCoverY) * theCoverPitch +
                                     (x - theCoverX)];
            uint32_t aWeight = anAlpha * (k + 1);
            if (aWeight < 256)
                continue;
            uint32_t& aPixel = aBits[static_cast<size_t>(y) * mWidth + x];
            aPixel = CompositeFill(aPixel, aColor, aWeight >> 8);
        }
    }
    MarkBitsChanged();
}

void MemoryImage::DrawImageAt(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                              const Color& theColor, int theDrawMode)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr)
        return;
    if (theDrawMode == DRAW_MODE_NORMAL)
        DrawImageNormal(aSource, theX, theY, theSrcRect, theColor);
    else if (theDrawMode == DRAW_MODE_ADDITIVE)
        DrawImageAdditive(aSource, theX, theY, theSrcRect, theColor);
}

namespace
{

// Keeps a copy inside both pictures: source rect within the source, the
// destination area within the destination.
bool ClipCopy(const MemoryImage* theSource, const MemoryImage* theDest, int& theX, int& theY,
              Rect& theSrcRect)
{
    Rect aSrc = ClipToPicture(theSrcRect, theSource->mWidth, theSource->mHeight);
    theX += aSrc.mX - theSrcRect.mX;
    theY += aSrc.mY - theSrcRect.mY;
    Rect aDest = ClipToPicture(Rect(theX, theY, aSrc.mWidth, aSrc.mHeight), theDest->mWidth,
                               theDest->mHeight);
    aSrc.mX += aDest.mX - theX;
    aSrc.mY += aDest.mY - theY;
    aSrc.mWidth = aDest.mWidth;
    aSrc.mHeight = aDest.mHeight;
    theX = aDest.mX;
    theY = aDest.mY;
    theSrcRect = aSrc;
    return aSrc.mWidth > 0 && aSrc.mHeight > 0;
}

inline uint32_t BlendOpaque(uint32_t d, uint32_t s, uint32_t a)
{
    uint32_t aRB = (((d & 0xFF00FF) * (256 - a)) >> 8) + (((s & 0xFF00FF) * a) >> 8);
    uint32_t aG = (((d & 0xFF00) * (256 - a)) >> 8) + (((s & 0xFF00) * a) >> 8);
    return 0xFF000000 | (aRB & 0xFF00FF) | (aG & 0xFF00);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) inline __m256i BlendWide(__m256i s16, __m256i d16)
{
    const __m256i a256 = _mm256_set1_epi16(256);
    const __m256i aBlueLanes =
        _mm256_set_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    __m256i a = _mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm256_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    __m256i ps = _mm256_mullo_epi16(s16, a);
    __m256i pd = _mm256_mullo_epi16(d16, _mm256_sub_epi16(a256, a));
    __m256i aSum = _mm256_srli_epi16(_mm256_add_epi16(ps, pd), 8);
    __m256i aSeparate = _mm256_add_epi16(_mm256_srli_epi16(ps, 8), _mm256_srli_epi16(pd, 8));
    return _mm256_blendv_epi8(aSum, aSeparate, aBlueLanes);
}

// Eight pixels at a time where the processor has AVX2; returns how many
// pixels it did.
__attribute__((target("avx2"))) int BlendRunOpaqueWide(uint32_t* theDest,
                                                        const uint32_t* theSource, int theCount)
{
    const __m256i aZero = _mm256_setzero_si256();
    const __m256i anAlphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000));
    int i = 0;
    for (; i + 8 <= theCount; i += 8)
    {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(theSource + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(theDest + i));
        __m256i aLow = BlendWide(_mm256_unpacklo_epi8(s, aZero), _mm256_unpacklo_epi8(d, aZero));
        __m256i aHigh = BlendWide(_mm256_unpackhi_epi8(s, aZero), _mm256_unpackhi_epi8(d, aZero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(theDest + i),
                            _mm256_or_si256(_mm256_packus_epi16(aLow, aHigh), anAlphaMask));
    }
    return i;
}

const bool gHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

// BlendOpaque over a run; the vector forms keep the same truncations (red
// and green once, blue once per term).
void BlendRunOpaque(uint32_t* theDest, const uint32_t* theSource, int theCount)
{
    int i = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (gHaveAvx2)
        i = BlendRunOpaqueWide(theDest, theSource, theCount);
#endif
#if defined(__SSE2__)
    const __m128i aZero = _mm_setzero_si128();
    const __m128i a256 = _mm_set1_epi16(256);
    const __m128i anAlphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000));
    // Lanes per pixel: blue, green, red, alpha.
    const __m128i aBlueLanes = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto aBlend = [&](__m128i s16, __m128i d16) {
        __m128i a = _mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        __m128i ps = _mm_mullo_epi16(s16, a);
        __m128i pd = _mm_mullo_epi16(d16, _mm_sub_epi16(a256, a));
        __m128i aSum = _mm_srli_epi16(_mm_add_epi16(ps, pd), 8);
        __m128i aSeparate = _mm_add_epi16(_mm_srli_epi16(ps, 8), _mm_srli_epi16(pd, 8));
        return _mm_or_si128(_mm_and_si128(aBlueLanes, aSeparate),
                            _mm_andnot_si128(aBlueLanes, aSum));
    };
    for (; i + 4 <= theCount; i += 4)
    {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(theSource + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(theDest + i));
        __m128i aLow = aBlend(_mm_unpacklo_epi8(s, aZero), _mm_unpacklo_epi8(d, aZero));
        __m128i aHigh = aBlend(_mm_unpackhi_epi8(s, aZero), _mm_unpackhi_epi8(d, aZero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(theDest + i),
                         _mm_or_si128(_mm_packus_epi16(aLow, aHigh), anAlphaMask));
    }
#endif
    for (; i < theCount; i++)
        theDest[i] = BlendOpaque(theDest[i], theSource[i], theSource[i] >> 24);
}

} // namespace

void MemoryImage::DrawImageNormal(MemoryImage* theImage, int theX, int theY,
                                  const Rect& theSrcRect, const Color& theColor)
{
    uint32_t* aDestBits = GetPixels();
    Rect aSrcRect = theSrcRect;
    bool isWhite = !(theColor != gWhiteColor);
    // The run-length data is read before the pixels: building it may
    // rebuild the source's pixels.
    const unsigned char* aRuns =
        (isWhite && !mHasAlpha && !mHasTrans) ? theImage->GetRLAlphaData() : nullptr;
    if (!ClipCopy(theImage, this, theX, theY, aSrcRect))
    {
        MarkBitsChanged();
        return;
    }
    SourcePixels aSource(theImage);
    const int aWidth = aSrcRect.mWidth;

    if (aRuns != nullptr)
    {
        // Path A: onto an opaque picture, run by run.
        for (int r = 0; r < aSrcRect.mHeight; r++)
        {
            int aSrcY = aSrcRect.mY + r;
            uint32_t* aDest = aDestBits + static_cast<size_t>(theY + r) * mWidth + theX;
            const unsigned char* aRunRow =
                aRuns + static_cast<size_t>(aSrcY) * theImage->mWidth + aSrcRect.mX;
            const uint32_t* aSrcRow =
                aSource.mBits != nullptr
                    ? aSource.mBits + static_cast<size_t>(aSrcY) * theImage->mWidth + aSrcRect.mX
                    : nullptr;
            int x = 0;
            while (x < aWidth)
            {
                int aRun = std::max<int>(aRunRow[x], 1);
                aRun = std::min(aRun, aWidth - x);
                uint32_t aFirst = aSrcRow ? aSrcRow[x] : aSource.At(aSrcRect.mX + x, aSrcY);
                uint32_t anAlpha = aFirst >> 24;
                if (anAlpha == 255)
                {
                    // Opaque runs that follow each other are copied at once.
                    int anEnd = x + aRun;
                    while (anEnd < aWidth)
                    {
                        uint32_t aNext = aSrcRow ? aSrcRow[anEnd]
                                                 : aSource.At(aSrcRect.mX + anEnd, aSrcY);
                        if ((aNext >> 24) != 255)
                            break;
                        anEnd += std::max<int>(aRunRow[anEnd], 1);
                    }
                    anEnd = std::min(anEnd, aWidth);
                    if (aSrcRow)
                        std::memcpy(aDest + x, aSrcRow + x, (anEnd - x) * sizeof(uint32_t));
                    else
                        for (int i = x; i < anEnd; i++)
                            aDest[i] = aSource.At(aSrcRect.mX + i, aSrcY);
                    aRun = anEnd - x;
                }
                else if (anAlpha != 0)
                {
                    if (aSrcRow)
                        BlendRunOpaque(aDest + x, aSrcRow + x, aRun);
                    else
                        for (int i = 0; i < aRun; i++)
                        {
                            uint32_t s = aSource.At(aSrcRect.mX + x + i, aSrcY);
                            aDest[x + i] = BlendOpaque(aDest[x + i], s, s >> 24);
                        }
                }
                x += aRun;
            }
        }
        MarkBitsChanged();
        return;
    }

    const bool isGrey = theColor.mRed == theColor.mGreen && theColor.mGreen == theColor.mBlue;
    const uint32_t aTintAlpha = Clamp255(theColor.mAlpha);
    const uint32_t aTintRed = Clamp255(theColor.mRed);
    const uint32_t aTintGreen = Clamp255(theColor.mGreen);
    const uint32_t aTintBlue = Clamp255(theColor.mBlue);

    for (int r = 0; r < aSrcRect.mHeight; r++)
    {
        int aSrcY = aSrcRect.mY + r;
        uint32_t* aDest = aDestBits + static_cast<size_t>(theY + r) * mWidth + theX;
        for (int x = 0; x < aWidth; x++)
        {
            uint32_t s = aSource.At(aSrcRect.mX + x, aSrcY);
            uint32_t d = aDest[x];
            uint32_t aSrcAlpha = s >> 24;
            uint32_t a = isWhite ? aSrcAlpha : aSrcAlpha * aTintAlpha / 255;
            if (a == 0)
                continue;
            uint32_t aNewAlpha, h;
            CoverageWeights(a, d >> 24, aNewAlpha, h);
            uint32_t Rs = (s >> 16) & 0xFF, Gs = (s >> 8) & 0xFF, Bs = s & 0xFF;
            uint32_t Rd = (d >> 16) & 0xFF, Gd = (d >> 8) & 0xFF, Bd = d & 0xFF;
            uint32_t aRed, aGreen, aBlue;
            if (isWhite)
            {
                // Path B: per pixel onto a picture with alpha.
                uint32_t aRB = (((d & 0xFF00FF) * (256 - h)) >> 8) + (((s & 0xFF00FF) * h) >> 8);
                uint32_t aG = (((d & 0xFF00) * (256 - h)) >> 8) + (((s & 0xFF00) * h) >> 8);
                aDest[x] = (aNewAlpha << 24) | (aRB & 0xFF00FF) | (aG & 0xFF00);
                continue;
            }
            if (isGrey)
            {
                // Path C1: one tint value for all three channels.
                uint32_t t = aTintRed;
                aRed = (((Rs * t) >> 8) * h + Rd * (256 - h)) >> 8;
                aGreen = (((Gs * h * t) >> 8) + Gd * (256 - h)) >> 8;
                aBlue = ((((Bs * t) >> 8) * h) >> 8) + ((Bd * (256 - h)) >> 8);
            }
            else
            {
                // Path C2: a tint per channel.
                aRed = (Rs * h * aTintRed + Rd * (256 - h) * 256) >> 16;
                aGreen = (((Gs * h * aTintGreen) >> 8) + Gd * (256 - h)) >> 8;
                aBlue = ((Bs * h * aTintBlue) >> 16) + ((Bd * (256 - h)) >> 8);
            }
            aDest[x] = (aNewAlpha << 24) | (std::min(aRed, 255u) << 16) |
                       (std::min(aGreen, 255u) << 8) | std::min(aBlue, 255u);
        }
    }
    MarkBitsChanged();
}

void MemoryImage::DrawImageAdditive(MemoryImage* theImage, int theX, int theY,
                                    const Rect& theSrcRect, const Color& theColor)
{
    uint32_t* aDestBits = GetPixels();
    Rect aSrcRect = theSrcRect;
    theImage->CommitBits();
    if (!ClipCopy(theImage, this, theX, theY, aSrcRect))
    {
        MarkBitsChanged();
        return;
    }
    const unsigned char* aTable = SaturationTable();
    const bool isWhite = !(theColor != gWhiteColor);
    const bool srcHasAlpha = theImage->mHasAlpha;
    const uint32_t aTintAlpha = Clamp255(theColor.mAlpha);
    const uint32_t tr = aTintAlpha * Clamp255(theColor.mRed) / 255;
    const uint32_t tg = aTintAlpha * Clamp255(theColor.mGreen) / 255;
    const uint32_t tb = aTintAlpha * Clamp255(theColor.mBlue) / 255;
    SourcePixels aSource(theImage);

    for (int r = 0; r < aSrcRect.mHeight; r++)
    {
        int aSrcY = aSrcRect.mY + r;
        uint32_t* aDest = aDestBits + static_cast<size_t>(theY + r) * mWidth + theX;
        for (int x = 0; x < aSrcRect.mWidth; x++)
        {
            uint32_t s = aSource.At(aSrcRect.mX + x, aSrcY);
            uint32_t d = aDest[x];
            uint32_t As = s >> 24;
            uint32_t Rs = (s >> 16) & 0xFF, Gs = (s >> 8) & 0xFF, Bs = s & 0xFF;
            uint32_t Rd = (d >> 16) & 0xFF, Gd = (d >> 8) & 0xFF, Bd = d & 0xFF;
            uint32_t aRed, aGreen, aBlue;
            if (isWhite && srcHasAlpha)
            {
                aRed = aTable[Rd + ((Rs * As) >> 8)];
                aGreen = aTable[Gd + ((Gs * As) >> 8)];
                aBlue = aTable[Bd + ((Bs * As) >> 8)];
            }
            else if (isWhite)
            {
                aRed = aTable[Rd + Rs];
                aGreen = aTable[Gd + Gs];
                aBlue = aTable[Bd + Bs];
            }
            else if (srcHasAlpha)
            {
                aRed = aTable[Rd + ((Rs * tr * As) >> 16)];
                aGreen = aTable[Gd + ((Gs * tg * As) >> 16)];
                aBlue = aTable[Bd + ((As * ((tb * Bs) >> 8)) >> 8)];
            }
            else
            {
                aRed = aTable[Rd + ((Rs * tr) >> 8)];
                aGreen = aTable[Gd + ((Gs * tg) >> 8)];
                aBlue = aTable[Bd + ((Bs * tb) >> 8)];
            }
            aDest[x] = (d & 0xFF000000) | (aRed << 16) | (aGreen << 8) | aBlue;
        }
    }
    MarkBitsChanged();
}

void MemoryImage::DrawLine(double theStartX, double theStartY, double theEndX, double theEndY,
                           const Color& theColor, int theDrawMode)
{
    if (theStartY == theEndY)
    {
        int aLeft = static_cast<int>(std::min(theStartX, theEndX));
        int aRight = static_cast<int>(std::max(theStartX, theEndX));
        FillRectangle(Rect(aLeft, static_cast<int>(theStartY), aRight - aLeft + 1, 1), theColor,
                      theDrawMode);
        return;
    }
    if (theStartX == theEndX)
    {
        int aTop = static_cast<int>(std::min(theStartY, theEndY));
        int aBottom = static_cast<int>(std::max(theStartY, theEndY));
        FillRectangle(Rect(static_cast<int>(theStartX), aTop, 1, aBottom - aTop + 1), theColor,
                      theDrawMode);
        return;
    }
    if (theDrawMode == DRAW_MODE_NORMAL)
        DrawLineNormal(theStartX, theStartY, theEndX, theEndY, theColor);
    else if (theDrawMode == DRAW_MODE_ADDITIVE)
        DrawLineAdditive(theStartX, theStartY, theEndX, theEndY, theColor);
    MarkBitsChanged();
}

namespace
{

// The Bresenham walk both line forms share; thePlot gets pixel positions,
// already known to lie inside the picture.
template <typename Plot>
void WalkLine(double theStartX, double theStartY, double theEndX, double theEndY, int theWidth,
              int theHeight, Plot thePlot)
{
    bool xMajor = std::fabs(theEndX - theStartX) >= std::fabs(theEndY - theStartY);
    double aMajStart = xMajor ? theStartX : theStartY;
    double aMajEnd = xMajor ? theEndX : theEndY;
    double aMinStart = xMajor ? theStartY : theStartX;
    double aMinEnd = xMajor ? theEndY : theEndX;
    if (aMajEnd < aMajStart)
    {
        std::swap(aMajStart, aMajEnd);
        std::swap(aMinStart, aMinEnd);
    }
    double aMajExtent = aMajEnd - aMajStart;
    double aMinExtent = std::fabs(aMinEnd - aMinStart);
    int aMinStep = aMinEnd >= aMinStart ? 1 : -1;
    int aMinLow = static_cast<int>(std::min(aMinStart, aMinEnd));
    int aMinHigh = static_cast<int>(std::max(aMinStart, aMinEnd));

    int aTwoMin = static_cast<int>(2 * aMinExtent);
    int aTwoDiff = static_cast<int>(2 * (aMinExtent - aMajExtent));
    double aFraction = aMinStart - std::trunc(aMinStart);
    int anError = static_cast<int>(aFraction * aTwoMin + static_cast<int>(2 * aMinExtent - aMajExtent));

    int aMaj = static_cast<int>(aMajStart);
    int aMin = static_cast<int>(aMinStart);
    auto aPlot = [&](int theMaj, int theMin) {
        int x = xMajor ? theMaj : theMin;
        int y = xMajor ? theMin : theMaj;
        if (x >= 0 && y >= 0 && x < theWidth && y < theHeight)
            thePlot(static_cast<size_t>(y) * theWidth + x);
    };
    aPlot(aMaj, aMin);
    for (aMaj = aMaj + 1; aMaj <= aMajEnd; aMaj++)
    {
        if (anError < 1)
        {
            anError += aTwoMin;
        }
        else
        {
            if (aMin + aMinStep < aMinLow || aMin + aMinStep > aMinHigh)
                break;
            aMin += aMinStep;
            anError += aTwoDiff;
        }
        aPlot(aMaj, aMin);
    }
}

} // namespace

void MemoryImage::DrawLineNormal(double theStartX, double theStartY, double theEndX,
                                 double theEndY, const Color& theColor)
{
    uint32_t* aBits = GetPixels();
    uint32_t A = Clamp255(theColor.mAlpha);
    uint32_t aChannels[3] = {Clamp255(theColor.mRed), Clamp255(theColor.mGreen),
                             Clamp255(theColor.mBlue)};
    uint32_t q[3];
    for (int c = 0; c < 3; c++)
    {
        uint32_t p = A == 255 ? aChannels[c] : (A * aChannels[c] + 128) >> 8;
        q[c] = (p * 255 + 127) >> 8;
    }
    WalkLine(theStartX, theStartY, theEndX, theEndY, mWidth, mHeight, [&](size_t i) {
        if (A == 255)
        {
            aBits[i] = 0xFF000000 | (q[0] << 16) | (q[1] << 8) | q[2];
            return;
        }
        uint32_t d = aBits[i];
        uint32_t aRed = q[0] + ((((d >> 16) & 0xFF) * (256 - A) + 127) >> 8);
        uint32_t aGreen = q[1] + ((((d >> 8) & 0xFF) * (256 - A) + 127) >> 8);
        uint32_t aBlue = q[2] + (((d & 0xFF) * (256 - A) + 127) >> 8);
        // The rounding keeps every sum at or below 255: nothing carries.
        aBits[i] = 0xFF000000 | (aRed << 16) | (aGreen << 8) | aBlue;
    });
}

void MemoryImage::DrawLineAdditive(double theStartX, double theStartY, double theEndX,
                                   double theEndY, const Color& theColor)
{
    uint32_t* aBits = GetPixels();
    const unsigned char* aTable = SaturationTable();
    uint32_t A = Clamp255(theColor.mAlpha);
    uint32_t tr = A * Clamp255(theColor.mRed) / 255;
    uint32_t tg = A * Clamp255(theColor.mGreen) / 255;
    uint32_t tb = A * Clamp255(theColor.mBlue) / 255;
    WalkLine(theStartX, theStartY, theEndX, theEndY, mWidth, mHeight, [&](size_t i) {
        uint32_t d = aBits[i];
        aBits[i] = 0xFF000000 | (uint32_t(aTable[((d >> 16) & 0xFF) + tr]) << 16) |
                   (uint32_t(aTable[((d >> 8) & 0xFF) + tg]) << 8) | aTable[(d & 0xFF) + tb];
    });
}

void MemoryImage::DrawSmoothLine(double theStartX, double theStartY, double theEndX,
                                 double theEndY, const Color& theColor, int theDrawMode)
{
    if (theStartY == theEndY || theStartX == theEndX)
    {
        DrawLine(theStartX, theStartY, theEndX, theEndY, theColor, theDrawMode);
        return;
    }
    if (theDrawMode == DRAW_MODE_NORMAL)
        DrawSmoothLineNormal(theStartX, theStartY, theEndX, theEndY, theColor);
    MarkBitsChanged();
}

void MemoryImage::DrawSmoothLineNormal(double theStartX, double theStartY, double theEndX,
                                       double theEndY, const Color& theColor)
{
    uint32_t* aBits = GetPixels();
    uint32_t aColor = theColor.ToInt();
    uint32_t A = Clamp255(theColor.mAlpha);
    bool xMajor = std::fabs(theEndX - theStartX) >= std::fabs(theEndY - theStartY);
    double aMajStart = xMajor ? theStartX : theStartY;
    double aMajEnd = xMajor ? theEndX : theEndY;
    double aMinStart = xMajor ? theStartY : theStartX;
    double aMinEnd = xMajor ? theEndY : theEndX;
    if (aMajEnd < aMajStart)
    {
        std::swap(aMajStart, aMajEnd);
        std::swap(aMinStart, aMinEnd);
    }
    double aSlope = (aMinEnd - aMinStart) / (aMajEnd - aMajStart);
    int aMajFirst = static_cast<int>(std::floor(aMajStart));
    int aMajLast = static_cast<int>(std::floor(aMajEnd));
    // Minor position at the first pixel, from the start point's fractions.
    long long aMinFixed =
        static_cast<long long>((aMinStart + aSlope * (aMajFirst - aMajStart)) * 65536.0);
    long long aMinStepFixed = static_cast<long long>(aSlope * 65536.0);
    int aMinLimit = xMajor ? mHeight : mWidth;
    int aMajLimit = xMajor ? mWidth : mHeight;

    auto aPlot = [&](int theMaj, int theMin, uint32_t theCoverage) {
        if (theCoverage == 0 || theMaj < 0 || theMin < 0 || theMaj >= aMajLimit ||
            theMin >= aMinLimit)
            return;
        uint32_t a = A == 255 ? theCoverage : ((A + 1) * theCoverage) >> 8;
        if (a == 0)
            return;
        int x = xMajor ? theMaj : theMin;
        int y = xMajor ? theMin : theMaj;
        uint32_t& aPixel = aBits[static_cast<size_t>(y) * mWidth + x];
        aPixel = CompositeFill(aPixel, aColor, a);
    };
    for (int aMaj = aMajFirst; aMaj <= aMajLast; aMaj++)
    {
        int aMin = static_cast<int>(aMinFixed >> 16);
        uint32_t f = static_cast<uint32_t>((aMinFixed >> 8) & 0xFF);
        aPlot(aMaj, aMin, 255 - f);
        if (aMin + 1 < aMinLimit)
            aPlot(aMaj, aMin + 1, f);
        aMinFixed += aMinStepFixed;
    }
}

} // namespace Vesk
