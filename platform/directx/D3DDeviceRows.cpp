// Covers: the software device's row path for the quads the renderer draws
// most, a triangle strip of 4 vertices with its sides on the pixel axes,
// one diffuse colour and point sampling (or no texture), or bilinear sampling
// whose every pixel centre falls on a texel centre (a picture placed 1:1 on
// whole pixels), which reads that one texel: each row's covered columns come
// from the general walk's own edge tests, the texel of each column and row
// is found once, and the colour takes the device's integer steps.
// Rounding in the general walk's floats can tip a point-sampled texel index
// only where the exact position lies within a hair of a texel's edge; such a
// pixel is handed to the general walk, so both give the same pixels.
// Leaves out: bilinear sampling off the texel centres, per-vertex colours,
// blends other than source alpha over inverse source alpha or one, quads
// with texture coordinates outside 0..1.
#include <cmath>

#include "D3DObjects.h"
#include "D3DRaster.h"

namespace D3DHost
{
namespace
{
constexpr double kTexelMargin = 4e-3;
// A bilinear sample counts as on a texel centre this near one.
constexpr double kCentreMargin = 1e-9;
// The general walk's float position of a sample in a texture of n texels
// lies within n times this of the exact one: its three weights, their
// products and sums each round by at most half a unit in the last place of
// a value up to 1 (8 x 2^-24 in all), and the scaling by n and taking the
// half off add at most one more. Below half a step of the filter's
// position (1/512 texel), a sample on a centre reads that texel alone.
constexpr double kLinearPositionError = 6e-7;
constexpr double kHalfFilterStep = 1.0 / 512;
} // namespace

bool DeviceObject::TexelSteps(double theFrom, double theTo, float theStart, float theEnd, int theSize,
                              int theFirst, int theLast, bool linear, std::vector<int>& theSteps)
{
    theSteps.resize(static_cast<size_t>(theLast - theFirst + 1));
    double aSlope = (static_cast<double>(theEnd) - theStart) / (theTo - theFrom);
    for (int i = theFirst; i <= theLast; ++i)
    {
        double aCoord = theStart + (i - theFrom) * aSlope;
        double aTexel = std::clamp(aCoord, 0.0, 1.0) * theSize;
        double aNearest = std::nearbyint(aTexel);
        if (linear)
        {
            // the filter's position rounds to the centre: its texel alone
            if (theSize * kLinearPositionError >= kHalfFilterStep)
                return false;
            double aCentre = std::nearbyint(aTexel - 0.5);
            if (std::fabs(aTexel - 0.5 - aCentre) > kCentreMargin)
                return false;
            theSteps[i - theFirst] = std::clamp(static_cast<int>(aCentre), 0, theSize - 1);
            continue;
        }
        bool aTipping = std::fabs(aTexel - aNearest) < kTexelMargin && aNearest > 0 && aNearest < theSize;
        theSteps[i - theFirst] =
            aTipping ? -1 : std::clamp(static_cast<int>(std::floor(aTexel)), 0, theSize - 1);
    }
    return true;
}

bool DeviceObject::DrawQuadRows(const TLVertex* v)
{
    const TLVertex& aTopLeft = v[0];
    const TLVertex& aBottomLeft = v[1];
    const TLVertex& aTopRight = v[2];
    const TLVertex& aBottomRight = v[3];
    if (!mSettings.mFastPaths)
        return false;
    if (aTopLeft.x != aBottomLeft.x || aTopRight.x != aBottomRight.x || aTopLeft.y != aTopRight.y ||
        aBottomLeft.y != aBottomRight.y)
        return false;
    DWORD aColour = aTopLeft.diffuse;
    if (aBottomLeft.diffuse != aColour || aTopRight.diffuse != aColour || aBottomRight.diffuse != aColour)
        return false;
    int aBlend = BLEND_NONE;
    if (mRenderStates[D3DRENDERSTATE_ALPHABLENDENABLE])
    {
        DWORD aSrc = mRenderStates[D3DRENDERSTATE_SRCBLEND];
        DWORD aDst = mRenderStates[D3DRENDERSTATE_DESTBLEND];
        if (aSrc != D3DBLEND_SRCALPHA || (aDst != D3DBLEND_INVSRCALPHA && aDst != D3DBLEND_ONE))
            return false;
        aBlend = aDst == D3DBLEND_ONE ? BLEND_ADD : BLEND_OVER;
    }
    const ChannelLayout& aOut = mTargetLayout;
    const ChannelLayout& aIn = mTextureLayout;
    if (aOut.mBytes != 2 && aOut.mBytes != 4)
        return false;
    DDrawHost::SurfaceObject* aTexture = mTexture;
    const bool aLinear = aTexture != nullptr && (mStageStates[D3DTSS_MAGFILTER] == D3DTFG_LINEAR ||
                                                 mStageStates[D3DTSS_MINFILTER] == D3DTFN_LINEAR);
    // Bilinear quads the eight-pixel loop takes draw faster there, with
    // no pixel left to the general walk.
    if (aLinear && mSettings.mWideLanes && HasWideLanes() && ModulatedBlend() >= 0)
        return false;
    if (aTexture != nullptr)
    {
        if (aIn.mBytes != 2 && aIn.mBytes != 4)
            return false;
        if (aTopLeft.u != aBottomLeft.u || aTopRight.u != aBottomRight.u || aTopLeft.v != aTopRight.v ||
            aBottomLeft.v != aBottomRight.v)
            return false;
        for (float c : {aTopLeft.u, aTopRight.u, aTopLeft.v, aBottomLeft.v})
            if (!(c >= 0.0f && c <= 1.0f))
                return false;
    }

    // The strip's two triangles, as the general walk takes them.
    Triangle aTriangles[2];
    bool aDrawn[2] = {SetUpTriangle(v[0], v[1], v[2], aTriangles[0]),
                      SetUpTriangle(v[2], v[1], v[3], aTriangles[1])};
    if (!aDrawn[0] && !aDrawn[1])
        return true;
    int aFirstRow = INT32_MAX, aLastRow = INT32_MIN, aFirstColumn = INT32_MAX, aLastColumn = INT32_MIN;
    for (int i = 0; i < 2; ++i)
        if (aDrawn[i])
        {
            aFirstRow = std::min(aFirstRow, aTriangles[i].mY0);
            aLastRow = std::max(aLastRow, aTriangles[i].mY1);
            aFirstColumn = std::min(aFirstColumn, aTriangles[i].mX0);
            aLastColumn = std::max(aLastColumn, aTriangles[i].mX1);
        }
    if (aTexture != nullptr)
    {
        // A bilinear quad off the texel centres is left whole to the
        // triangle walk, before anything is drawn.
        if (!TexelSteps(aTopLeft.x, aTopRight.x, aTopLeft.u, aTopRight.u, aTexture->mWidth, aFirstColumn,
                        aLastColumn, aLinear, mColumnTexels) ||
            !TexelSteps(aTopLeft.y, aBottomLeft.y, aTopLeft.v, aBottomLeft.v, aTexture->mHeight, aFirstRow,
                        aLastRow, aLinear, mRowTexels))
            return false;
    }

    // blue, green, red, alpha
    const int aDiffuse[4] = {static_cast<int>(aColour & 0xFF), static_cast<int>((aColour >> 8) & 0xFF),
                             static_cast<int>((aColour >> 16) & 0xFF), static_cast<int>(aColour >> 24)};
    const DWORD aColourOp = mStageStates[D3DTSS_COLOROP], aAlphaOp = mStageStates[D3DTSS_ALPHAOP];
    const DWORD c1 = mStageStates[D3DTSS_COLORARG1], c2 = mStageStates[D3DTSS_COLORARG2];
    const DWORD a1 = mStageStates[D3DTSS_ALPHAARG1], a2 = mStageStates[D3DTSS_ALPHAARG2];
    // A source of alpha 0 blends to the bytes the destination reads as,
    // which write back as they were where its channels fill the pixel.
    const bool aClearKeeps = aBlend != BLEND_NONE &&
                             aOut.mRed.mBits + aOut.mGreen.mBits + aOut.mBlue.mBits + aOut.mAlpha.mBits ==
                                 aOut.mBytes * 8;
    int aSource[4];
    for (int i = 0; i < 4; ++i)
        aSource[i] = aDiffuse[i] << 8;
    auto Shade = [&](int x, int y, int tx, int ty)
    {
        if (aTexture != nullptr)
        {
            int aTexel[4];
            BytesOf(ReadRaw(*aTexture, tx, ty, aIn.mBytes), aIn, aTexel);
            for (int i = 0; i < 4; ++i)
                aSource[i] = StageResult(i < 3 ? aColourOp : aAlphaOp, i < 3 ? c1 : a1, i < 3 ? c2 : a2,
                                         aTexel[i] << PixelMath::kSampleShift, aDiffuse[i]);
        }
        if (aSource[3] == 0 && aClearKeeps)
            return;
        int aDest[4] = {0, 0, 0, 0}, aBytes[4];
        if (aBlend != BLEND_NONE)
            BytesOf(ReadRaw(*mTarget, x, y, aOut.mBytes), aOut, aDest);
        BlendBytes(aBlend, aSource, aDest, aBytes);
        WriteRaw(*mTarget, x, y, aOut.mBytes, PixelOf(aBytes, aOut));
    };

    for (int y = aFirstRow; y <= aLastRow; ++y)
    {
        int ty = aTexture != nullptr ? mRowTexels[y - aFirstRow] : 0;
        for (int i = 0; i < 2; ++i)
        {
            const Triangle& t = aTriangles[i];
            int aLeft, aRight;
            if (!aDrawn[i] || y < t.mY0 || y > t.mY1 || !t.Run(y, aLeft, aRight))
                continue;
            // A row's covered pixels are one run: trim the candidates to it.
            while (aLeft <= aRight && !t.Covers(aLeft, y))
                ++aLeft;
            while (aRight >= aLeft && !t.Covers(aRight, y))
                --aRight;
            for (int x = aLeft; x <= aRight; ++x)
            {
                int tx = aTexture != nullptr ? mColumnTexels[x - aFirstColumn] : 0;
                if (tx < 0 || ty < 0)
                    ShadeCovered(t, x, y);
                else
                    Shade(x, y, tx, ty);
            }
        }
    }
    return true;
}
} // namespace D3DHost
