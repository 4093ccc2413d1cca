// The strip front end over plain values: clipping, 16.16 conversion, fans.

#include "framework/raster/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/raster/TriangleClipper.h"
#include "framework/raster/TriangleRoutines.h"

namespace Vesk
{

namespace
{

// Truncation toward zero, saturated to 32 bits; NaN gives 0.
int32_t SaturateToInt(double theValue)
{
    if (!(theValue == theValue))
        return 0;
    if (theValue >= 2147483647.0)
        return INT32_MAX;
    if (theValue <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(theValue);
}

int32_t ClampFixed(int32_t theValue, int64_t theLow, int64_t theHigh)
{
    if (theValue < theLow)
        return static_cast<int32_t>(theLow);
    if (theValue > theHigh)
        return static_cast<int32_t>(theHigh);
    return theValue;
}

int64_t ToFixedBound(int theValue)
{
    int64_t aFixed = int64_t(theValue) * 65536;
    if (aFixed > INT32_MAX)
        return INT32_MAX;
    if (aFixed < INT32_MIN)
        return INT32_MIN;
    return aFixed;
}

bool IsKnownFormat(int theFormat)
{
    return theFormat == PIXFMT_A8R8G8B8 || theFormat == PIXFMT_X8R8G8B8 || theFormat == PIXFMT_R5G6B5 ||
           theFormat == PIXFMT_X1R5G5B5;
}

} // namespace

void RasterizeStrip(const TriStripTarget& theTarget, const TriVertex* theVertices, int theCount)
{
    if (theCount < 3 || theTarget.mClipWidth <= 0 || theTarget.mClipHeight <= 0)
        return;
    if (!IsKnownFormat(theTarget.mFormat))
        return;
    const TriTexture* aTexture = theTarget.mTexture;
    if (aTexture != nullptr && aTexture->pixels == nullptr)
        return;
    const TriScissor* aScissor = theTarget.mScissor;
    if (aScissor != nullptr &&
        (aScissor->right <= std::max(aScissor->left, theTarget.mClipX) ||
         aScissor->bottom <= std::max(aScissor->top, theTarget.mClipY) ||
         aScissor->left >= int64_t(theTarget.mClipX) + theTarget.mClipWidth ||
         aScissor->top >= int64_t(theTarget.mClipY) + theTarget.mClipHeight))
        return;

    int aRightCol = theTarget.mClipX + theTarget.mClipWidth - 1;
    int aBottomRow = theTarget.mClipY + theTarget.mClipHeight - 1;
    float aLeft = static_cast<float>(theTarget.mClipX);
    float aRight = static_cast<float>(aRightCol);
    float aTop = static_cast<float>(theTarget.mClipY);
    float aBottom = static_cast<float>(aBottomRow);
    // Clip points are rounded floats and may land a little outside, or far
    // outside for vertices millions of pixels away: the converted polygon is
    // held to the clip so nothing outside it is ever written.
    int64_t aLeft16 = ToFixedBound(theTarget.mClipX);
    int64_t aRight16 = ToFixedBound(aRightCol);
    int64_t aTop16 = ToFixedBound(theTarget.mClipY);
    int64_t aBottom16 = ToFixedBound(aBottomRow);
    double aTexWidth = aTexture != nullptr ? static_cast<float>(aTexture->width) : 0.0;
    double aTexHeight = aTexture != nullptr ? static_cast<float>(theTarget.mTextureHeight) : 0.0;

    for (int i = 0; i + 2 < theCount; ++i)
    {
        const TriVertex* aTriangle[3] = {&theVertices[i], &theVertices[i + 1], &theVertices[i + 2]};
        if (i & 1)
            std::swap(aTriangle[1], aTriangle[2]);
        bool aFinite = true;
        for (const TriVertex* v : aTriangle)
            aFinite = aFinite && std::isfinite(v->x) && std::isfinite(v->y);
        if (!aFinite)
            continue;

        ClipVertexPool aPool;
        ClipList aPolygon;
        int aCount = ClipTriangleToRect(aTriangle, aPolygon, aLeft, aRight, aTop, aBottom, aPool);
        if (aCount < 3)
            continue;

        TriSpanVertex aSpan[CLIP_LIST_SIZE];
        for (int k = 0; k < aCount; ++k)
        {
            const TriVertex& v = *aPolygon[k];
            TriSpanVertex& s = aSpan[k];
            s.x = ClampFixed(SaturateToInt(double(v.x) * 65536.0), aLeft16, aRight16);
            s.y = ClampFixed(SaturateToInt(double(v.y) * 65536.0), aTop16, aBottom16);
            s.alpha = s.red = s.green = s.blue = 0;
            s.u = s.v = 0;
            if (aTexture != nullptr)
            {
                s.u = SaturateToInt(double(v.u) * aTexWidth * 65536.0);
                s.v = SaturateToInt(double(v.v) * aTexHeight * 65536.0);
            }
            if (theTarget.mVertexColours)
            {
                s.alpha = static_cast<int32_t>(((v.color >> 24) & 0xFF) << 16);
                s.red = static_cast<int32_t>(((v.color >> 16) & 0xFF) << 16);
                s.green = static_cast<int32_t>(((v.color >> 8) & 0xFF) << 16);
                s.blue = static_cast<int32_t>((v.color & 0xFF) << 16);
            }
        }

        for (int k = 2; k < aCount; ++k)
        {
            // Each fan triangle gets its own copies: a routine may tint them.
            TriSpanVertex aTriple[3] = {aSpan[0], aSpan[k - 1], aSpan[k]};
            DispatchTriangle(aTexture != nullptr, theTarget.mTextureAlpha, theTarget.mVertexColours,
                             theTarget.mTint, aTriple, theTarget.mBits, theTarget.mPitch, aTexture,
                             &theTarget.mColour, theTarget.mFormat, theTarget.mLinear, aScissor);
        }
    }
}

} // namespace Vesk
