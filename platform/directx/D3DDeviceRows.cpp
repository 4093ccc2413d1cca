// Covers: the software device's row path for the quads the renderer draws
// most, a triangle strip of 4 vertices with its sides on the pixel axes,
// one diffuse colour and point sampling (or no texture), or bilinear sampling
// whose every pixel centre falls on a texel centre (a picture placed 1:1 on
// whole pixels), which reads that one texel: each row's covered columns come
// from the general walk's own edge tests, the texel of each column and row
// is found once, and the colour is worked out in integers.
// Rounding in the general walk's floats can tip a texel index or a colour
// byte only where the exact value lies within a hair of a step (for bilinear
// sampling, its weights' rounding moves a colour by at most the margin the
// texture's size gives); such a pixel is handed to the general walk, so both
// give the same pixels.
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
// Colours are kept as numerators over 255 (a texel times a diffuse
// channel); a blended byte is a numerator over 255^3.
constexpr int64_t kCube = 255LL * 255 * 255;
// How near a step the exact value may come before the general walk's
// rounding (a few ten-thousandths) could land on its other side.
constexpr int64_t kColourMargin = 2 * kCube * 15 / 10000;
constexpr double kTexelMargin = 4e-3;
// A bilinear sample counts as on a texel centre this near one.
constexpr double kCentreMargin = 1e-9;
// The general walk's float position of a sample in a texture of n texels
// lies within n times this of the exact one: its three weights, their
// products and sums each round by at most half a unit in the last place of
// a value up to 1 (8 x 2^-24 in all), and the scaling by n and taking the
// half off add at most one more.
constexpr double kLinearPositionError = 6e-7;

// Stage 0's colour or alpha operation on one channel, as a numerator over
// 255, the same choice the general walk makes in floats.
inline int StageOp(DWORD theOp, DWORD theArg1, DWORD theArg2, int theTexture, int theCurrent)
{
    int a1 = (theArg1 & 0xF) == D3DTA_TEXTURE ? theTexture : theCurrent;
    int a2 = (theArg2 & 0xF) == D3DTA_TEXTURE ? theTexture : theCurrent;
    switch (theOp)
    {
    case D3DTOP_SELECTARG1:
        return a1 * 255;
    case D3DTOP_SELECTARG2:
        return a2 * 255;
    case D3DTOP_MODULATE:
        return a1 * a2;
    default:
        return theCurrent * 255;
    }
}

enum class Blend
{
    None,
    Over, // source alpha, inverse source alpha
    Add   // source alpha, one
};

// The byte the general walk writes for source s and alpha sa (over 255)
// on destination byte d; false when the exact value is too near a rounding
// step to be sure of it.
inline bool BlendByte(Blend theBlend, int64_t s, int64_t sa, int64_t d, int64_t theMargin, int& theByte)
{
    int64_t n;
    if (theBlend == Blend::Over)
        n = s * sa + d * 255 * (255 * 255 - sa);
    else if (theBlend == Blend::Add)
        n = s * sa + d * kCube;
    else
        n = s * 255 * 255;
    int64_t aTwice = 2 * n + kCube;
    int64_t aStep = aTwice / (2 * kCube);
    int64_t aRest = aTwice - aStep * 2 * kCube;
    if (aRest < theMargin || aRest > 2 * kCube - theMargin)
        return false;
    theByte = static_cast<int>(std::min<int64_t>(aStep, 255));
    return true;
}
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
            // the four texels' weights fall on the one under the centre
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
    Blend aBlend = Blend::None;
    if (mRenderStates[D3DRENDERSTATE_ALPHABLENDENABLE])
    {
        DWORD aSrc = mRenderStates[D3DRENDERSTATE_SRCBLEND];
        DWORD aDst = mRenderStates[D3DRENDERSTATE_DESTBLEND];
        if (aSrc != D3DBLEND_SRCALPHA || (aDst != D3DBLEND_INVSRCALPHA && aDst != D3DBLEND_ONE))
            return false;
        aBlend = aDst == D3DBLEND_ONE ? Blend::Add : Blend::Over;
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
    int64_t aMargin = kColourMargin;
    if (aTexture != nullptr)
    {
        // A bilinear quad off the texel centres is left whole to the
        // triangle walk, before anything is drawn.
        if (!TexelSteps(aTopLeft.x, aTopRight.x, aTopLeft.u, aTopRight.u, aTexture->mWidth, aFirstColumn,
                        aLastColumn, aLinear, mColumnTexels) ||
            !TexelSteps(aTopLeft.y, aBottomLeft.y, aTopLeft.v, aBottomLeft.v, aTexture->mHeight, aFirstRow,
                        aLastRow, aLinear, mRowTexels))
            return false;
        if (aLinear)
        {
            // The weights' rounding moves a texel channel by at most 255
            // times the two positions' errors, and a blended byte (colour
            // and alpha moved alike) by three times that.
            double aMove = 3 * 255 * kLinearPositionError * (aTexture->mWidth + aTexture->mHeight);
            aMargin += static_cast<int64_t>(std::ceil(aMove * 2 * kCube));
        }
    }

    const int cr = (aColour >> 16) & 0xFF, cg = (aColour >> 8) & 0xFF, cb = aColour & 0xFF,
              ca = aColour >> 24;
    const DWORD aColourOp = mStageStates[D3DTSS_COLOROP], aAlphaOp = mStageStates[D3DTSS_ALPHAOP];
    const DWORD c1 = mStageStates[D3DTSS_COLORARG1], c2 = mStageStates[D3DTSS_COLORARG2];
    const DWORD a1 = mStageStates[D3DTSS_ALPHAARG1], a2 = mStageStates[D3DTSS_ALPHAARG2];
    const bool aOutAlpha = aOut.mAlpha.mBits != 0;
    // A source of alpha 0 blends to the bytes the destination reads as,
    // which write back as they were where its channels fill the pixel.
    const bool aClearKeeps = aBlend != Blend::None &&
                             aOut.mRed.mBits + aOut.mGreen.mBits + aOut.mBlue.mBits + aOut.mAlpha.mBits ==
                                 aOut.mBytes * 8;
    // Unblended and opaque sources over the destination round far from a
    // step while the margin stays under 255^2.
    const bool aSourceOnly = aBlend != Blend::Add && aMargin < 255 * 255;
    // One pixel in integers; false when the general walk must take it.
    auto Shade = [&](int x, int y, int tx, int ty)
    {
        int sr = cr * 255, sg = cg * 255, sb = cb * 255, sa = ca * 255;
        if (aTexture != nullptr)
        {
            DWORD aTexel = ReadRaw(*aTexture, tx, ty, aIn.mBytes);
            int ta = aIn.mAlpha.mBits ? ExpandByte(aTexel, aIn.mAlpha) : 255;
            sa = StageOp(aAlphaOp, a1, a2, ta, ca);
            if (sa == 0 && aClearKeeps)
                return true;
            sr = StageOp(aColourOp, c1, c2, ExpandByte(aTexel, aIn.mRed), cr);
            sg = StageOp(aColourOp, c1, c2, ExpandByte(aTexel, aIn.mGreen), cg);
            sb = StageOp(aColourOp, c1, c2, ExpandByte(aTexel, aIn.mBlue), cb);
        }
        else if (sa == 0 && aClearKeeps)
            return true;
        if (aSourceOnly && (aBlend == Blend::None || sa == 255 * 255))
        {
            // No destination share: each byte is s / 255 rounded, whose
            // rest is an odd multiple of 255^2, beyond any margin below it.
            auto Byte = [](int theSource) { return (2 * theSource + 255) / 510; };
            WriteRaw(*mTarget, x, y, aOut.mBytes,
                     PackByte(Byte(sr), aOut.mRed) | PackByte(Byte(sg), aOut.mGreen) |
                         PackByte(Byte(sb), aOut.mBlue) | (aOutAlpha ? PackByte(Byte(sa), aOut.mAlpha) : 0));
            return true;
        }
        DWORD aPixel = ReadRaw(*mTarget, x, y, aOut.mBytes);
        int r, g, b, a = 0;
        if (!BlendByte(aBlend, sr, sa, ExpandByte(aPixel, aOut.mRed), aMargin, r) ||
            !BlendByte(aBlend, sg, sa, ExpandByte(aPixel, aOut.mGreen), aMargin, g) ||
            !BlendByte(aBlend, sb, sa, ExpandByte(aPixel, aOut.mBlue), aMargin, b) ||
            (aOutAlpha && !BlendByte(aBlend, sa, sa, ExpandByte(aPixel, aOut.mAlpha), aMargin, a)))
            return false;
        WriteRaw(*mTarget, x, y, aOut.mBytes,
                 PackByte(r, aOut.mRed) | PackByte(g, aOut.mGreen) | PackByte(b, aOut.mBlue) |
                     PackByte(a, aOut.mAlpha));
        return true;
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
                if (tx < 0 || ty < 0 || !Shade(x, y, tx, ty))
                    ShadeCovered(t, x, y);
            }
        }
    }
    return true;
}
} // namespace D3DHost
