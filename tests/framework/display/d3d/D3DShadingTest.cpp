// The software device's pixels against a plain per-pixel reference worked
// out in real numbers: the texture position on 1/256 of a texel (rounded),
// the bilinear weights of those fractions, the vertex colour's modulation
// and the blend exactly, rounded once. Quads of known vertices, 1:1,
// stretched, shrunk, mirrored and turned, point-sampled and bilinear,
// blended normally, additively and not at all, white, tinted and faded, on
// 32-bit and 16-bit surfaces. Rounding inside the device may move a byte only
// where the exact value lies within a few hundredths of a rounding step.
#include "D3DFixture.h"

#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include "framework/display/D3DVertexList.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "framework/services/FloatMatrix3.h"

using namespace Vesk;

namespace
{
const int kWidth = 96;
const int kHeight = 72;
const int kTextureWidth = 16;
const int kTextureHeight = 8;
// How far inside the device's rounding may move a value, in levels.
const double kInnerRounding = 0.04;

enum Blend
{
    NONE,
    OVER,
    ADD
};

// A quad's corners: top left, bottom left, top right (the fourth makes a
// parallelogram), with u 0..1 from left to right (or back) and v top down.
struct Quad
{
    double mX[3], mY[3];
    bool mMirrored = false;
};

Quad Placed(double theX, double theY, double theWidth, double theHeight, double theAngle, bool mirrored)
{
    double c = std::cos(theAngle), s = std::sin(theAngle);
    Quad aQuad;
    const double aCorners[3][2] = {{0, 0}, {0, theHeight}, {theWidth, 0}};
    for (int i = 0; i < 3; ++i)
    {
        aQuad.mX[i] = theX + aCorners[i][0] * c - aCorners[i][1] * s;
        aQuad.mY[i] = theY + aCorners[i][0] * s + aCorners[i][1] * c;
    }
    aQuad.mMirrored = mirrored;
    return aQuad;
}

struct ShadingCase
{
    const char* mName;
    Quad mQuad;
    bool mLinear;
    Blend mBlend;
    uint32_t mDiffuse; // 0xAARRGGBB
};

int Expanded(int theValue, int theBits)
{
    return theValue * 255 / ((1 << theBits) - 1);
}

class Shading : public D3DTest::D3DFixture
{
protected:
    // The draw surface, each pixel's bytes blue, green, red (as a 16-bit
    // surface's channels read back).
    std::vector<std::array<int, 3>> Surface(int theDepth)
    {
        std::vector<std::array<int, 3>> aPixels;
        DDSURFACEDESC aDesc = {};
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        if (mDisplay->mDrawSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr) != DD_OK)
            return aPixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const unsigned char* aPlace =
                    static_cast<const unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch + x * theDepth / 8;
                if (theDepth == 32)
                    aPixels.push_back({aPlace[0], aPlace[1], aPlace[2]});
                else
                {
                    uint16_t p;
                    std::memcpy(&p, aPlace, 2);
                    aPixels.push_back({Expanded(p & 0x1F, 5), Expanded((p >> 5) & 0x3F, 6), Expanded(p >> 11, 5)});
                }
            }
        mDisplay->mDrawSurface->Unlock(nullptr);
        return aPixels;
    }

    // The bytes a channel may be written as for an exact value theValue,
    // as the surface keeps them.
    static std::set<int> Allowed(double theValue, int theChannel, int theDepth)
    {
        std::set<int> aBytes;
        for (double aMove : {-kInnerRounding, 0.0, kInnerRounding})
        {
            int aByte = std::clamp(static_cast<int>(std::floor(theValue + aMove + 0.5)), 0, 255);
            if (theDepth == 16)
            {
                int aBits = theChannel == 1 ? 6 : 5;
                aByte = Expanded(aByte >> (8 - aBits), aBits);
            }
            aBytes.insert(aByte);
        }
        return aBytes;
    }

    // Every fixed-point position (1/256 texel) the device's float position
    // may round to for the exact one: both where it lies within a hair of a
    // half step.
    static std::vector<int> FixedPositions(double theTexel)
    {
        double aScaled = theTexel * 256 + 0.5;
        int aNearest = static_cast<int>(std::floor(aScaled));
        std::vector<int> aPositions = {aNearest};
        double aRest = aScaled - aNearest;
        if (aRest < 0.01)
            aPositions.push_back(aNearest - 1);
        if (aRest > 0.99)
            aPositions.push_back(aNearest + 1);
        return aPositions;
    }

    static std::vector<int> Floors(double theTexel)
    {
        int aFloor = static_cast<int>(std::floor(theTexel));
        std::vector<int> aTexels = {aFloor};
        if (theTexel - aFloor < 1e-4)
            aTexels.push_back(aFloor - 1);
        if (theTexel - aFloor > 1 - 1e-4)
            aTexels.push_back(aFloor + 1);
        return aTexels;
    }

    // theWalk 0: the general walk alone; 1: with the fast paths, one pixel
    // at a time; 2: eight at a time where the processor allows.
    void Check(const ShadingCase& c, int theDepth, int theWalk, const std::vector<uint32_t>& theTexels,
               MemoryImage& thePicture)
    {
        D3DHost::Settings aSettings = D3DHost::CurrentSettings();
        aSettings.mFastPaths = theWalk > 0;
        aSettings.mWideLanes = theWalk > 1;
        D3DHost::Configure(aSettings);
        D3DInterface& r = Open3D(kWidth, kHeight, theDepth);
        // A destination of opaque stripes, then the picture drawn once to
        // bind its texture and the draw's states for the quad.
        const Color aStripes[] = {Color(30, 60, 90), Color(250, 240, 10), Color(0, 0, 0), Color(128, 200, 255)};
        for (int i = 0; i < 12; ++i)
            r.FillRectangle(Rect(i * 8, 0, 8, kHeight), aStripes[i % 4], DRAW_MODE_NORMAL);
        PlaneTransform aMatrix;
        aMatrix.SetIdentity();
        r.DrawImageTransformed(&thePicture, nullptr, Color(255, 255, 255), c.mBlend == ADD ? DRAW_MODE_ADDITIVE : DRAW_MODE_NORMAL,
                               Rect(0, 0, kTextureWidth, kTextureHeight), aMatrix, c.mLinear, kWidth - 8.0f,
                               kHeight - 4.0f, true);
        if (c.mBlend == NONE)
            r.mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
        r.FinishScene();
        const std::vector<std::array<int, 3>> aBefore = Surface(theDepth);

        const Quad& q = c.mQuad;
        float u0 = q.mMirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
        auto X = [&](int i) { return static_cast<float>(q.mX[i]); };
        auto Y = [&](int i) { return static_cast<float>(q.mY[i]); };
        D3DVertex aQuad[4] = {
            {X(0), Y(0), 0, 1, c.mDiffuse, 0, u0, 0.0f},
            {X(1), Y(1), 0, 1, c.mDiffuse, 0, u0, 1.0f},
            {X(2), Y(2), 0, 1, c.mDiffuse, 0, u1, 0.0f},
            {X(1) + X(2) - X(0), Y(1) + Y(2) - Y(0), 0, 1, c.mDiffuse, 0, u1, 1.0f}};
        ASSERT_EQ(r.mDevice->BeginScene(), D3D_OK);
        ASSERT_EQ(r.mDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, aQuad, 4, D3DDP_WAIT), D3D_OK);
        ASSERT_EQ(r.mDevice->EndScene(), D3D_OK);
        const std::vector<std::array<int, 3>> aAfter = Surface(theDepth);
        ASSERT_EQ(aAfter.size(), aBefore.size());

        // the quad's own coordinates of a pixel centre: s along its top edge,
        // t down its left one, both 0..1 inside
        const double ax = aQuad[2].x - aQuad[0].x, ay = aQuad[2].y - aQuad[0].y;
        const double bx = aQuad[1].x - aQuad[0].x, by = aQuad[1].y - aQuad[0].y;
        const double aDeterminant = ax * by - ay * bx;
        const int aTint[4] = {static_cast<int>(c.mDiffuse & 0xFF), static_cast<int>((c.mDiffuse >> 8) & 0xFF),
                              static_cast<int>((c.mDiffuse >> 16) & 0xFF), static_cast<int>(c.mDiffuse >> 24)};
        auto Channel = [&](int x, int y, int theChannel)
        {
            uint32_t p = theTexels[static_cast<size_t>(std::clamp(y, 0, kTextureHeight - 1) * kTextureWidth +
                                                       std::clamp(x, 0, kTextureWidth - 1))];
            return static_cast<double>((p >> (8 * theChannel)) & 0xFF);
        };
        int aChecked = 0, aWrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const double px = x - aQuad[0].x, py = y - aQuad[0].y;
                const double s = (px * by - py * bx) / aDeterminant, t = (ax * py - ay * px) / aDeterminant;
                const size_t aIndex = static_cast<size_t>(y * kWidth + x);
                const bool aInside = s > 1e-3 && s < 1 - 1e-3 && t > 1e-3 && t < 1 - 1e-3;
                const bool aOutside = s < -1e-3 || s > 1 + 1e-3 || t < -1e-3 || t > 1 + 1e-3;
                if (aOutside && aAfter[aIndex] != aBefore[aIndex])
                    ++aWrong;
                if (!aInside)
                    continue;
                const double u = q.mMirrored ? 1 - s : s, v = t;
                // every sample the device's position may give: its channels (blue,
                // green, red, alpha, 0..255 in real numbers)
                std::vector<std::array<double, 4>> aSamples;
                if (c.mLinear)
                    for (int fx : FixedPositions(u * kTextureWidth - 0.5))
                        for (int fy : FixedPositions(v * kTextureHeight - 0.5))
                        {
                            int x0 = fx >> 8, y0 = fy >> 8;
                            double wx = (fx & 0xFF) / 256.0, wy = (fy & 0xFF) / 256.0;
                            std::array<double, 4> aSample;
                            for (int i = 0; i < 4; ++i)
                                aSample[i] = (Channel(x0, y0, i) * (1 - wx) + Channel(x0 + 1, y0, i) * wx) * (1 - wy) +
                                             (Channel(x0, y0 + 1, i) * (1 - wx) + Channel(x0 + 1, y0 + 1, i) * wx) * wy;
                            aSamples.push_back(aSample);
                        }
                else
                    for (int tx : Floors(u * kTextureWidth))
                        for (int ty : Floors(v * kTextureHeight))
                            aSamples.push_back({Channel(tx, ty, 0), Channel(tx, ty, 1), Channel(tx, ty, 2), Channel(tx, ty, 3)});
                bool aMatched = false;
                for (const auto& aSample : aSamples)
                {
                    double aAlpha = aSample[3] * aTint[3] / 255.0 / 255.0;
                    bool aAll = true;
                    for (int i = 0; i < 3; ++i)
                    {
                        double aSource = aSample[i] * aTint[i] / 255.0, aDest = aBefore[aIndex][i];
                        double aValue = c.mBlend == NONE ? aSource
                                        : c.mBlend == OVER ? aSource * aAlpha + aDest * (1 - aAlpha)
                                                           : std::min(aSource * aAlpha + aDest, 255.0);
                        aAll = aAll && Allowed(aValue, i, theDepth).count(aAfter[aIndex][i]) != 0;
                    }
                    aMatched = aMatched || aAll;
                }
                ++aChecked;
                if (!aMatched && aWrong++ < 3)
                    ADD_FAILURE() << c.mName << ", " << theDepth << " bits, walk " << theWalk << ": pixel " << x << "," << y << " is "
                                  << aAfter[aIndex][2] << " " << aAfter[aIndex][1] << " " << aAfter[aIndex][0];
            }
        EXPECT_GT(aChecked, 20) << c.mName;
        EXPECT_EQ(aWrong, 0) << c.mName << ", " << theDepth << " bits, walk " << theWalk;
    }
};

TEST_F(Shading, PixelsFollowTheFixedPointFilterTintAndBlend)
{
    // varied colours, alphas 0, 255 and in between
    std::vector<uint32_t> aTexels(kTextureWidth * kTextureHeight);
    std::mt19937 aRandom(5);
    for (uint32_t& p : aTexels)
    {
        uint32_t aPick = aRandom() % 4;
        uint32_t aAlpha = aPick == 0 ? 0u : aPick == 1 ? 255u : static_cast<uint32_t>(aRandom() & 0xFF);
        p = aAlpha << 24 | (aRandom() & 0xFFFFFF);
    }
    MemoryImage aPicture(mApp.get());
    aPicture.SetPixels(aTexels.data(), kTextureWidth, kTextureHeight, true);

    const uint32_t kWhite = 0xFFFFFFFF, kTinted = 0xFFC87828, kFaded = 0x64FFFFFF, kBoth = 0x255AC8FF;
    const ShadingCase aCases[] = {
        {"1:1 on whole pixels", Placed(9.5, 7.5, 16, 8, 0, false), false, OVER, kWhite},
        {"1:1 bilinear", Placed(9.5, 7.5, 16, 8, 0, false), true, OVER, kTinted},
        {"1:1 off the centres", Placed(9.25, 7.75, 16, 8, 0, false), true, ADD, kFaded},
        {"stretched", Placed(3.3, 2.6, 70.4, 37.1, 0, false), true, OVER, kBoth},
        {"stretched, point", Placed(3.3, 2.6, 70.4, 37.1, 0, false), false, ADD, kTinted},
        {"shrunk", Placed(40.2, 30.7, 9.6, 5.3, 0, false), true, OVER, kWhite},
        {"mirrored", Placed(12.1, 9.9, 48.2, 22.5, 0, true), true, ADD, kBoth},
        {"mirrored, point", Placed(12.1, 9.9, 48.2, 22.5, 0, true), false, OVER, kFaded},
        {"turned", Placed(30.4, 4.2, 50.3, 28.8, 0.6, false), true, OVER, kTinted},
        {"turned, unblended", Placed(30.4, 4.2, 50.3, 28.8, 0.6, false), true, NONE, kBoth},
        {"turned a half turn, point", Placed(80.6, 60.3, 60.2, 40.9, 3.1, false), false, NONE, kWhite},
        {"turned back, mirrored", Placed(10.7, 40.1, 64.5, 30.3, -0.4, true), true, ADD, kWhite},
    };
    for (const ShadingCase& c : aCases)
        for (int aDepth : {32, 16})
            for (int aWalk : {0, 1, 2})
                Check(c, aDepth, aWalk, aTexels, aPicture);
}
} // namespace
