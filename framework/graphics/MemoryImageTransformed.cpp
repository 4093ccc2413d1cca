// The draws of MemoryImage that change a picture's geometry: stretches,
// rotation, matrix transforms and textured triangles. The matrix and
// triangle forms go through the triangle rasteriser as free functions on raw
// pixels, so surface pictures can use them on a locked surface.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureTriangleStrip.h"
#include "framework/services/FloatMatrix3.h"

namespace Vesk
{

namespace
{

// Reads a picture's pixels as 32-bit values, through the palette when the
// picture is in palette form, without changing its form.
struct PixelReader
{
    const uint32_t* mBits;
    const unsigned char* mIndices;
    const uint32_t* mPalette;
    int mWidth;
    int mHeight;

    explicit PixelReader(MemoryImage* theImage)
        : mBits(theImage->mBits), mIndices(theImage->mPaletteIndices), mPalette(theImage->mPaletteColors),
          mWidth(theImage->mWidth), mHeight(theImage->mHeight)
    {
        if (mBits == nullptr && (mIndices == nullptr || mPalette == nullptr))
        {
            mBits = theImage->GetPixels();
            mIndices = nullptr;
        }
    }
    uint32_t At(int x, int y) const
    {
        size_t i = static_cast<size_t>(y) * mWidth + x;
        return mBits != nullptr ? mBits[i] : mPalette[mIndices[i]];
    }
};

// Coverage a (1..255) over a destination of alpha Ad: new alpha N, source
// weight h renormalised by it; blue is weighted in two halves.
uint32_t CompositeSample(uint32_t theDest, uint32_t theSource, uint32_t a)
{
    uint32_t anAd = theDest >> 24;
    uint32_t N = anAd + (255 - anAd) * a / 255;
    uint32_t h = a * 255 / N;
    uint32_t aRed = (((theSource >> 16) & 0xFF) * h + ((theDest >> 16) & 0xFF) * (256 - h)) >> 8;
    uint32_t aGreen = (((theSource >> 8) & 0xFF) * h + ((theDest >> 8) & 0xFF) * (256 - h)) >> 8;
    uint32_t aBlue = (((theSource & 0xFF) * h) >> 8) + (((theDest & 0xFF) * (256 - h)) >> 8);
    return (N << 24) | (aRed << 16) | (aGreen << 8) | aBlue;
}

int DestinationFormat(const MemoryImage* theImage)
{
    return (theImage->mForcedMode && !theImage->mHasAlpha && !theImage->mHasTrans) ? PIXFMT_X8R8G8B8
                                                                                     : PIXFMT_A8R8G8B8;
}

// One cell of the smooth stretch's buffers: running sums of four channels.
struct ChannelSums
{
    uint32_t mBlue, mGreen, mRed, mAlpha;

    void AddPixel(uint32_t thePixel, uint32_t theWeight)
    {
        mBlue += (thePixel & 0xFF) * theWeight;
        mGreen += ((thePixel >> 8) & 0xFF) * theWeight;
        mRed += ((thePixel >> 16) & 0xFF) * theWeight;
        mAlpha += (thePixel >> 24) * theWeight;
    }
    void AddSums(const ChannelSums& theOther, uint32_t theWeight)
    {
        mBlue += theOther.mBlue * theWeight;
        mGreen += theOther.mGreen * theWeight;
        mRed += theOther.mRed * theWeight;
        mAlpha += theOther.mAlpha * theWeight;
    }
};

// Adds theWeight of a source unit covering [m, m + l) in destination
// units to the one or two cells it falls in; the scale is 257 or 256.
template <class Add>
void SpreadBox(double m, double l, double theScale, int theCells, Add theAdd)
{
    int aFirst = static_cast<int>(m);
    int aLast = static_cast<int>(m + l);
    if (aFirst == aLast)
    {
        if (aFirst >= 0 && aFirst < theCells)
            theAdd(aFirst, static_cast<uint32_t>(l * theScale));
        return;
    }
    if (aFirst >= 0 && aFirst < theCells)
        theAdd(aFirst, static_cast<uint32_t>((aLast - m) * theScale));
    if (aLast >= 0 && aLast < theCells)
        theAdd(aLast, static_cast<uint32_t>((m + l - aLast) * theScale));
}

} // namespace

bool ClipStretchedRects(const Rect& theDestRect, Rect& theClippedRect, const Rect& theSrcRect,
                        const Rect& theClip, RectD& theClippedSrc)
{
    theClippedRect = theDestRect.Intersection(theClip);
    if (theDestRect.mWidth <= 0 || theDestRect.mHeight <= 0)
        return false;
    double sx = static_cast<double>(theSrcRect.mWidth) / theDestRect.mWidth;
    double sy = static_cast<double>(theSrcRect.mHeight) / theDestRect.mHeight;
    theClippedSrc.mX = theSrcRect.mX + sx * (theClippedRect.mX - theDestRect.mX);
    theClippedSrc.mY = theSrcRect.mY + sy * (theClippedRect.mY - theDestRect.mY);
    theClippedSrc.mWidth = theSrcRect.mWidth + sx * (theClippedRect.mWidth - theDestRect.mWidth);
    theClippedSrc.mHeight = theSrcRect.mHeight + sy * (theClippedRect.mHeight - theDestRect.mHeight);
    return theClippedSrc.mWidth > 0 && theClippedSrc.mHeight > 0;
}

bool ClipStretchedRectsMirrored(const Rect& theDestRect, Rect& theClippedRect, const Rect& theSrcRect,
                                const Rect& theClip, RectD& theClippedSrc)
{
    if (!ClipStretchedRects(theDestRect, theClippedRect, theSrcRect, theClip, theClippedSrc))
        return false;
    double sx = static_cast<double>(theSrcRect.mWidth) / theDestRect.mWidth;
    theClippedSrc.mX = theSrcRect.mX + sx * (theDestRect.mX + theDestRect.mWidth - theClippedRect.mX -
                                            theClippedRect.mWidth);
    return true;
}

bool ComputeRotatedClip(float theX, float theY, const Rect& theSrcRect, const Rect& theClip,
                        RectD& theResult, float theCenterX, float theCenterY, double theAngle)
{
    float aCos = std::cos(static_cast<float>(theAngle));
    float aSin = std::sin(static_cast<float>(theAngle));
    float aCorners[4][2] = {{0, 0},
                            {static_cast<float>(theSrcRect.mWidth), 0},
                            {0, static_cast<float>(theSrcRect.mHeight)},
                            {static_cast<float>(theSrcRect.mWidth), static_cast<float>(theSrcRect.mHeight)}};
    double aMinX = 1e7, aMinY = 1e7, aMaxX = -1e7, aMaxY = -1e7;
    for (const float* p : aCorners)
    {
        float x = theCenterX + (p[0] - theCenterX) * aCos + (p[1] - theCenterY) * aSin + theX;
        float y = theCenterY + (p[1] - theCenterY) * aCos - (p[0] - theCenterX) * aSin + theY;
        aMinX = std::min<double>(aMinX, x);
        aMaxX = std::max<double>(aMaxX, x);
        aMinY = std::min<double>(aMinY, y);
        aMaxY = std::max<double>(aMaxY, y);
    }
    RectD aBox(aMinX, aMinY, aMaxX - aMinX, aMaxY - aMinY);
    theResult = aBox.Intersection(RectD(theClip.mX, theClip.mY, theClip.mWidth, theClip.mHeight));
    return theResult.mWidth > 0 && theResult.mHeight > 0;
}

void DrawTransformedToBits(const Rect& theSrcRect, Image* theImage, float theX, float theY,
                           const FloatMatrix3& theMatrix, const Rect& theClip, const Color& theColor,
                           void* theBits, int thePitch, int theFormat, bool smoothSampling,
                           const Rect* theScissor)
{
    MemoryImage* aTexture = dynamic_cast<MemoryImage*>(theImage);
    if (aTexture == nullptr || aTexture->mWidth <= 0 || aTexture->mHeight <= 0)
        return;
    float hw = theSrcRect.mWidth * 0.5f;
    float hh = theSrcRect.mHeight * 0.5f;
    float aWidth = static_cast<float>(aTexture->mWidth);
    float aHeight = static_cast<float>(aTexture->mHeight);
    float uL = theSrcRect.mX / aWidth;
    float uR = (theSrcRect.mX + theSrcRect.mWidth) / aWidth;
    float vT = theSrcRect.mY / aHeight;
    float vB = (theSrcRect.mY + theSrcRect.mHeight) / aHeight;
    TriVertex aQuad[4] = {{-hw, -hh, uL, vT, 0xFFFFFFFF},
                          {hw, -hh, uR, vT, 0xFFFFFFFF},
                          {-hw, hh, uL, vB, 0xFFFFFFFF},
                          {hw, hh, uR, vB, 0xFFFFFFFF}};
    const float(*m)[3] = theMatrix.m;
    for (TriVertex& v : aQuad)
    {
        float x = m[0][0] * v.x + m[0][1] * v.y + m[0][2];
        float y = m[1][0] * v.x + m[1][1] * v.y + m[1][2];
        v.x = x + theX - 0.5f;
        v.y = y + theY - 0.5f;
    }
    RasterizeTriangleStrip(theClip, theColor, aQuad, 4, aTexture, theBits, thePitch, theFormat, smoothSampling,
                           false, theScissor);
}

void DrawTrianglesToBits(Image* theImage, int theTriangleCount, const TriVertex* theVertices,
                         const Rect& theClip, const Color& theColor, void* theBits, int thePitch,
                         int theFormat, float theOffsetX, float theOffsetY, bool smoothSampling)
{
    MemoryImage* aTexture = dynamic_cast<MemoryImage*>(theImage);
    for (int i = 0; i < theTriangleCount; ++i)
    {
        TriVertex aTriangle[3];
        bool hasColours = false;
        for (int k = 0; k < 3; ++k)
        {
            aTriangle[k] = theVertices[i * 3 + k];
            aTriangle[k].x += theOffsetX;
            aTriangle[k].y += theOffsetY;
            hasColours = hasColours || aTriangle[k].color != 0;
        }
        RasterizeTriangleStrip(theClip, theColor, aTriangle, 3, aTexture, theBits, thePitch, theFormat,
                               smoothSampling, hasColours);
    }
}

void MemoryImage::DrawImageTransformed(Image* theImage, float theX, float theY, const FloatMatrix3& theMatrix,
                                       const Rect& theClip, const Color& theColor, int, const Rect& theSrcRect,
                                       bool smoothSampling, const Rect* theScissor)
{
    uint32_t* aBits = GetPixels();
    // The rasteriser trusts its clip: keep it inside this picture.
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    DrawTransformedToBits(theSrcRect, theImage, theX, theY, theMatrix, aClip, theColor, aBits, mWidth * 4,
                          DestinationFormat(this), smoothSampling, theScissor);
    MarkBitsChanged();
}

void MemoryImage::DrawTexturedTriangles(Image* theImage, const TriVertex* theVertices, int theTriangleCount,
                                        const Rect& theClip, const Color& theColor, int, float theOffsetX,
                                        float theOffsetY, bool smoothSampling)
{
    uint32_t* aBits = GetPixels();
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    DrawTrianglesToBits(theImage, theTriangleCount, theVertices, aClip, theColor, aBits, mWidth * 4,
                        DestinationFormat(this), theOffsetX, theOffsetY, smoothSampling);
    MarkBitsChanged();
}

void MemoryImage::DrawImageStretched(Image* theImage, const Rect& theDestRect, const Rect& theSrcRect,
                                     const Rect& theClip, const Color& theColor, int, bool quickStretch)
{
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    Rect aDest;
    RectD aSrc;
    if (!ClipStretchedRects(theDestRect, aDest, theSrcRect, aClip, aSrc))
        return;
    if (quickStretch)
        DrawStretchedFast(theImage, aDest, aSrc, theColor);
    else
        DrawStretchedSmooth(theImage, aDest, aSrc);
}

void MemoryImage::DrawStretchedFast(Image* theImage, const Rect& theDestRect, const RectD& theSrcRect,
                                    const Color& theColor)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr || theDestRect.mWidth <= 0 || theDestRect.mHeight <= 0)
        return;
    uint32_t* aDestBits = GetPixels();
    if (theColor != gWhiteColor || aSource->mWidth <= 0 || aSource->mHeight <= 0)
    {
        MarkBitsChanged();
        return;
    }
    const uint32_t* aSrcBits = aSource->GetPixels();
    double aStepX = theSrcRect.mWidth / theDestRect.mWidth;
    double aStepY = theSrcRect.mHeight / theDestRect.mHeight;
    for (int i = 0; i < theDestRect.mHeight; ++i)
    {
        // A source rectangle reaching past the picture reads its border.
        int aRow = std::clamp(static_cast<int>(theSrcRect.mY + i * aStepY), 0, aSource->mHeight - 1);
        const uint32_t* aSrcRow = aSrcBits + static_cast<size_t>(aRow) * aSource->mWidth;
        uint32_t* aDest = aDestBits + static_cast<size_t>(theDestRect.mY + i) * mWidth + theDestRect.mX;
        for (int j = 0; j < theDestRect.mWidth; ++j)
        {
            int aCol = std::clamp(static_cast<int>(theSrcRect.mX + j * aStepX), 0, aSource->mWidth - 1);
            uint32_t s = aSrcRow[aCol];
            if ((s >> 24) != 0)
                aDest[j] = CompositeSample(aDest[j], s, s >> 24);
        }
    }
    MarkBitsChanged();
}

void MemoryImage::DrawStretchedSmooth(Image* theImage, const Rect& theDestRect, const RectD& theSrcRect)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr || theDestRect.mWidth <= 0 || theDestRect.mHeight <= 0)
        return;
    uint32_t* aDestBits = GetPixels();
    const RectD& Q = theSrcRect;
    const Rect& C = theDestRect;

    // The source window, cut to the picture.
    int x0 = static_cast<int>(std::floor(Q.mX));
    int y0 = static_cast<int>(std::floor(Q.mY));
    int aWinWidth = static_cast<int>(std::ceil(Q.mX - x0 + Q.mWidth));
    int aWinHeight = static_cast<int>(std::ceil(Q.mY - y0 + Q.mHeight));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    aWinWidth = std::min(aWinWidth, aSource->mWidth - x0);
    aWinHeight = std::min(aWinHeight, aSource->mHeight - y0);
    if (aWinWidth <= 0 || aWinHeight <= 0)
    {
        MarkBitsChanged();
        return;
    }
    PixelReader aReader(aSource);

    // The passes run row by row, so the sums in hand are a few rows of
    // cells however large the source: each window row's horizontal sums
    // (destination column j is cell j + 1), added with their weights into
    // the vertical rows they fall in (destination row i is row i + 1),
    // each written out once no later window row adds to it.
    const int aCols = C.mWidth + 4;
    auto aHorizontalRow = [&](int r, std::vector<ChannelSums>& theRow) {
        std::fill(theRow.begin(), theRow.end(), ChannelSums{0, 0, 0, 0});
        ChannelSums* aRow = theRow.data();
        if (C.mWidth <= Q.mWidth)
        {
            double l = C.mWidth / Q.mWidth;
            for (int i = 0; i < aWinWidth; ++i)
            {
                uint32_t aPixel = aReader.At(x0 + i, y0 + r);
                double m = l * (x0 - Q.mX) + 1 + l * i;
                SpreadBox(m, l, 257, aCols, [&](int k, uint32_t w) { aRow[k].AddPixel(aPixel, w); });
            }
        }
        else
        {
            double g = C.mWidth == 1 ? Q.mWidth / C.mWidth : (Q.mWidth - 1) / (C.mWidth - 1);
            for (int j = 0; j < C.mWidth; ++j)
            {
                double u = Q.mX + g * j;
                int k = static_cast<int>(u);
                uint32_t a = static_cast<uint32_t>((1 - (u - k)) * 257);
                int k0 = std::clamp(k, 0, aSource->mWidth - 1);
                int k1 = std::clamp(k + 1, 0, aSource->mWidth - 1);
                aRow[j + 1].AddPixel(aReader.At(k0, y0 + r), a);
                aRow[j + 1].AddPixel(aReader.At(k1, y0 + r), 257 - a);
            }
        }
    };
    auto anAddRow = [&](std::vector<ChannelSums>& theTo, const std::vector<ChannelSums>& theFrom, uint32_t theWeight) {
        for (int c = 0; c < aCols; ++c)
            theTo[c].AddSums(theFrom[c], theWeight);
    };
    // Each sum carries its channel times 257 x 256.
    auto aWriteRow = [&](int theVRow, const std::vector<ChannelSums>& theRow) {
        if (theVRow < 1 || theVRow > C.mHeight)
            return;
        const ChannelSums* aSums = theRow.data() + 1;
        uint32_t* aDest = aDestBits + static_cast<size_t>(C.mY + theVRow - 1) * mWidth + C.mX;
        for (int j = 0; j < C.mWidth; ++j)
        {
            uint32_t t = std::min<uint32_t>(aSums[j].mAlpha >> 16, 255);
            if (t == 0)
                continue;
            uint32_t d = aDest[j];
            uint32_t anAd = d >> 24;
            auto aMix = [&](uint32_t theSum, int theShift) {
                uint32_t aSource = std::min<uint32_t>(theSum >> 16, 255);
                return (((aSource * t) >> 8) + ((((d >> theShift) & 0xFF) * (256 - t)) >> 8)) << theShift;
            };
            uint32_t anAlpha = anAd + (255 - anAd) * t / 255;
            aDest[j] = (anAlpha << 24) | aMix(aSums[j].mRed, 16) | aMix(aSums[j].mGreen, 8) | aMix(aSums[j].mBlue, 0);
        }
    };

    const int aRows = C.mHeight + 4;
    const std::vector<ChannelSums> aZeroRow(static_cast<size_t>(aCols), ChannelSums{0, 0, 0, 0});
    std::vector<ChannelSums> H(static_cast<size_t>(aCols));
    if (C.mHeight <= Q.mHeight)
    {
        // A window row falls in one vertical row or two neighbours, never
        // before the rows the previous one fell in.
        double m = C.mHeight / Q.mHeight;
        std::map<int, std::vector<ChannelSums>> aPending;
        auto aFlushBelow = [&](int theRow) {
            while (!aPending.empty() && aPending.begin()->first < theRow)
            {
                aWriteRow(aPending.begin()->first, aPending.begin()->second);
                aPending.erase(aPending.begin());
            }
        };
        for (int i = 0; i < aWinHeight; ++i)
        {
            double v = m * (y0 - Q.mY) + 1 + m * i;
            aFlushBelow(static_cast<int>(v));
            aHorizontalRow(i, H);
            SpreadBox(v, m, 256, aRows, [&](int k, uint32_t w) {
                auto aRow = aPending.emplace(k, aZeroRow).first;
                anAddRow(aRow->second, H, w);
            });
        }
        aFlushBelow(aRows);
    }
    else
    {
        // Destination rows read window rows k and k + 1, k never going
        // back: two window rows in hand, by the row number's parity.
        double o = C.mHeight == 1 ? Q.mHeight / C.mHeight : (Q.mHeight - 1) / (C.mHeight - 1);
        std::vector<ChannelSums> aHeld[2] = {H, H};
        int aHeldRow[2] = {-1, -1};
        auto aWindowRow = [&](int r) -> const std::vector<ChannelSums>& {
            if (aHeldRow[r % 2] != r)
            {
                aHorizontalRow(r, aHeld[r % 2]);
                aHeldRow[r % 2] = r;
            }
            return aHeld[r % 2];
        };
        std::vector<ChannelSums> V(static_cast<size_t>(aCols));
        for (int i = 0; i < C.mHeight; ++i)
        {
            double w = (Q.mY - y0) + o * i;
            int k = std::clamp(static_cast<int>(w), 0, aWinHeight - 1);
            uint32_t b = static_cast<uint32_t>((1 - (w - static_cast<int>(w))) * 256);
            int aNext = k + 1 < aWinHeight ? k + 1 : k;
            V = aZeroRow;
            anAddRow(V, aWindowRow(k), b);
            anAddRow(V, aWindowRow(aNext), 256 - b);
            aWriteRow(i + 1, V);
        }
    }
    MarkBitsChanged();
}

void MemoryImage::DrawImageAtSubpixel(Image* theImage, float theX, float theY, const Rect& theSrcRect,
                                      const Rect& theClip, const Color& theColor, int theDrawMode)
{
    DrawImageRotated(theImage, theX, theY, theSrcRect, theClip, theColor, theDrawMode, 0.0, 0.0f, 0.0f);
}

void MemoryImage::DrawImageRotated(Image* theImage, float theX, float theY, const Rect& theSrcRect,
                                   const Rect& theClip, const Color& theColor, int theDrawMode, double theAngle,
                                   float theCenterX, float theCenterY)
{
    MemoryImage* aSource = dynamic_cast<MemoryImage*>(theImage);
    if (aSource == nullptr)
        return;
    Rect aSrcRect = theSrcRect.Intersection(Rect(0, 0, aSource->mWidth, aSource->mHeight));
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    RectD aBox;
    if (aSrcRect.mWidth < 2 || aSrcRect.mHeight < 2 ||
        !ComputeRotatedClip(theX, theY, aSrcRect, aClip, aBox, theCenterX, theCenterY, theAngle))
        return;
    uint32_t* aDestBits = GetPixels();
    PixelReader aReader(aSource);
    const bool isTinted = theColor != gWhiteColor;
    const bool isAdditive = theDrawMode != DRAW_MODE_NORMAL;
    const unsigned char* aTable = SaturationTable();

    float aCos = std::cos(static_cast<float>(theAngle));
    float aSin = std::sin(static_cast<float>(theAngle));
    const int64_t kOne = 65536;
    const int64_t aStepU = static_cast<int64_t>(std::lround(aCos * kOne));
    const int64_t aStepV = static_cast<int64_t>(std::lround(aSin * kOne));
    int aLeft = static_cast<int>(std::floor(aBox.mX));
    int aTop = static_cast<int>(std::floor(aBox.mY));
    int aRight = std::min(static_cast<int>(std::ceil(aBox.mX + aBox.mWidth)), aClip.mX + aClip.mWidth);
    int aBottom = std::min(static_cast<int>(std::ceil(aBox.mY + aBox.mHeight)), aClip.mY + aClip.mHeight);
    aLeft = std::max(aLeft, aClip.mX);
    aTop = std::max(aTop, aClip.mY);
    // Texel (S.x + i, S.y + j) is sampled at its centre; the 2x2
    // neighbourhood of a sample must lie inside the source rectangle.
    const int64_t aMaxU = static_cast<int64_t>(aSrcRect.mWidth - 1) * kOne;
    const int64_t aMaxV = static_cast<int64_t>(aSrcRect.mHeight - 1) * kOne;

    for (int y = aTop; y < aBottom; ++y)
    {
        // Inverse rotation of the pixel centre about the centre of rotation,
        // less half a texel: the position among texel centres.
        double dx = aLeft + 0.5 - theX - theCenterX;
        double dy = y + 0.5 - theY - theCenterY;
        int64_t u = std::llround((theCenterX + dx * aCos - dy * aSin - 0.5) * kOne);
        int64_t v = std::llround((theCenterY + dx * aSin + dy * aCos - 0.5) * kOne);
        uint32_t* aDest = aDestBits + static_cast<size_t>(y) * mWidth;
        for (int x = aLeft; x < aRight; ++x, u += aStepU, v += aStepV)
        {
            if (u < 0 || v < 0 || u >= aMaxU || v >= aMaxV)
                continue;
            int i = static_cast<int>(u >> 16);
            int j = static_cast<int>(v >> 16);
            uint32_t fu = static_cast<uint32_t>(u & 0xFFFF) >> 8;
            uint32_t fv = static_cast<uint32_t>(v & 0xFFFF) >> 8;
            uint32_t aTaps[4] = {aReader.At(aSrcRect.mX + i, aSrcRect.mY + j),
                                 aReader.At(aSrcRect.mX + i + 1, aSrcRect.mY + j),
                                 aReader.At(aSrcRect.mX + i, aSrcRect.mY + j + 1),
                                 aReader.At(aSrcRect.mX + i + 1, aSrcRect.mY + j + 1)};
            uint32_t aWeights[4] = {(256 - fu) * (256 - fv), fu * (256 - fv), (256 - fu) * fv, fu * fv};
            // Weighted by alpha, so a transparent neighbour adds no colour.
            uint64_t anAlphaSum = 0, aRed = 0, aGreen = 0, aBlue = 0;
            for (int k = 0; k < 4; ++k)
            {
                uint64_t w = uint64_t(aWeights[k]) * (aTaps[k] >> 24); // weights sum to 65536
                anAlphaSum += w;
                aRed += ((aTaps[k] >> 16) & 0xFF) * w;
                aGreen += ((aTaps[k] >> 8) & 0xFF) * w;
                aBlue += (aTaps[k] & 0xFF) * w;
            }
            uint32_t a = static_cast<uint32_t>(anAlphaSum >> 16);
            if (a == 0)
                continue;
            uint32_t r = static_cast<uint32_t>(aRed / anAlphaSum);
            uint32_t g = static_cast<uint32_t>(aGreen / anAlphaSum);
            uint32_t b = static_cast<uint32_t>(aBlue / anAlphaSum);
            if (isTinted)
            {
                r = r * static_cast<uint32_t>(std::clamp(theColor.mRed, 0, 255)) / 255;
                g = g * static_cast<uint32_t>(std::clamp(theColor.mGreen, 0, 255)) / 255;
                b = b * static_cast<uint32_t>(std::clamp(theColor.mBlue, 0, 255)) / 255;
                a = a * static_cast<uint32_t>(std::clamp(theColor.mAlpha, 0, 255)) / 255;
                if (a == 0)
                    continue;
            }
            uint32_t d = aDest[x];
            if (isAdditive)
            {
                uint32_t aSumR = aTable[((d >> 16) & 0xFF) + r * a / 255];
                uint32_t aSumG = aTable[((d >> 8) & 0xFF) + g * a / 255];
                uint32_t aSumB = aTable[(d & 0xFF) + b * a / 255];
                aDest[x] = (d & 0xFF000000) | (aSumR << 16) | (aSumG << 8) | aSumB;
            }
            else if (a == 255)
                aDest[x] = 0xFF000000u | (r << 16) | (g << 8) | b; // an opaque sample keeps its colour
            else
                aDest[x] = CompositeSample(d, (r << 16) | (g << 8) | b, a);
        }
    }
    MarkBitsChanged();
}

} // namespace Vesk
