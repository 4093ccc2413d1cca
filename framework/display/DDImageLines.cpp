// The DDImage surface lines: a plain line walked with an integer error term
// after a floating start, its additive twin, and an anti-aliased line two
// pixels wide whose weights come from one 16.16 accumulator.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/display/DDImage.h"
#include "framework/display/SurfaceTarget.h"

namespace Vesk
{
namespace
{
// A pixel write kept inside the picture: the callers pass end points inside
// it, and a wrong one must not reach memory outside the surface.
template <typename Op> void ApplyAt(const SurfaceTarget& t, int x, int y, Op theOp)
{
    if (x < 0 || y < 0 || x >= t.mWidth || y >= t.mHeight)
        return;
    if (t.mBitCount == 16)
    {
        uint16_t& d = t.Row<uint16_t>(y)[x];
        d = static_cast<uint16_t>(theOp(d));
    }
    else
    {
        uint32_t& d = t.Row<uint32_t>(y)[x];
        d = theOp(d);
    }
}

// Walks the plain line's pixels: every integer major coordinate from the
// truncated start to the end, stopping early where a diagonal step would
// leave the end points' bounding box.
template <typename PixelFn>
void WalkPlainLine(double x1, double y1, double x2, double y2, PixelFn theDraw)
{
    double aMinX = std::fmin(x1, x2), aMaxX = std::fmax(x1, x2);
    double aMinY = std::fmin(y1, y2), aMaxY = std::fmax(y1, y2);
    double dx = x2 - x1, dy = y2 - y1;
    bool xMajor = std::fabs(dx) > std::fabs(dy);
    double aMajorDelta = xMajor ? dx : dy;
    double aMinorDelta = xMajor ? dy : dx;
    double aStartX = x1, aStartY = y1, anEndX = x2, anEndY = y2;
    if (aMajorDelta < 0)
    {
        aStartX = x2;
        aStartY = y2;
        anEndX = x1;
        anEndY = y1;
        aMajorDelta = -aMajorDelta;
        aMinorDelta = -aMinorDelta;
    }
    int aMinorStep = aMinorDelta >= 0 ? 1 : -1;
    aMinorDelta = std::fabs(aMinorDelta);
    double aMinorStart = xMajor ? aStartY : aStartX;
    double aMajorEnd = xMajor ? anEndX : anEndY;

    int x = static_cast<int>(aStartX);
    int y = static_cast<int>(aStartY);
    double f = aMinorStart - std::trunc(aMinorStart);
    long long d1 = static_cast<long long>(2 * aMinorDelta);
    long long d2 = static_cast<long long>(2 * (aMinorDelta - aMajorDelta));
    long long anError = static_cast<long long>(f * static_cast<double>(d1) + std::trunc(2 * aMinorDelta - aMajorDelta));
    theDraw(x, y);
    int& aMajor = xMajor ? x : y;
    int& aMinor = xMajor ? y : x;
    for (int m = aMajor + 1; m <= aMajorEnd; ++m)
    {
        if (anError > 0)
        {
            aMinor += aMinorStep;
            anError += d2;
            double aNextX = xMajor ? m : aMinor;
            double aNextY = xMajor ? aMinor : m;
            if (aNextX < aMinX || aNextX > aMaxX || aNextY < aMinY || aNextY > aMaxY)
                return;
        }
        else
            anError += d1;
        aMajor = m;
        theDraw(x, y);
    }
}
}

void DDImage::SurfaceDrawLine(double theStartX, double theStartY, double theEndX, double theEndY,
                              const Color& theColor)
{
    if (mNoLock)
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this))
        return;
    const uint32_t A = Channel255(theColor.mAlpha);
    const uint32_t M0 = t.mMask[0], M1 = t.mMask[1], M2 = t.mMask[2];
    if (A == 255)
    {
        uint32_t P = 0;
        for (int c = 0; c < 3; ++c)
            P |= ((ColorChannel(theColor, c) * t.mMask[c] + (t.mMask[c] >> 1)) >> 8) & t.mMask[c];
        WalkPlainLine(theStartX, theStartY, theEndX, theEndY,
                      [&](int x, int y) { ApplyAt(t, x, y, [P](uint32_t) { return P; }); });
    }
    else
    {
        uint32_t C = 0;
        for (int c = 0; c < 3; ++c)
            C += ((((ColorChannel(theColor, c) * A + 0x80) >> 8) * t.mMask[c] + (t.mMask[c] >> 1)) >> 8) & t.mMask[c];
        const uint32_t ia = 256 - A;
        WalkPlainLine(theStartX, theStartY, theEndX, theEndY, [&](int x, int y) {
            ApplyAt(t, x, y, [=](uint32_t d) {
                return ((((d & M0) * ia + (M0 >> 1)) >> 8) & M0) + ((((d & M1) * ia + (M1 >> 1)) >> 8) & M1) +
                       ((((d & M2) * ia + (M2 >> 1)) >> 8) & M2) + C;
            });
        });
    }
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawLineAdditive(double theStartX, double theStartY, double theEndX, double theEndY,
                                      const Color& theColor)
{
    if (mNoLock)
        return;
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this) || !t.AddTablesFit())
        return;
    TintFactors aTint(theColor);
    uint32_t k[3];
    for (int c = 0; c < 3; ++c)
        k[c] = aTint.mT[c] >> (8 - t.mChannelWidth[c]);
    WalkPlainLine(theStartX, theStartY, theEndX, theEndY, [&](int x, int y) {
        ApplyAt(t, x, y, [&](uint32_t d) {
            uint32_t aResult = 0;
            for (int c = 0; c < 3; ++c)
                aResult |= t.AddChannel(c, ((d & t.mMask[c]) >> t.mShift[c]) + k[c]);
            return aResult;
        });
    });
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawSmoothLine(double theStartX, double theStartY, double theEndX, double theEndY,
                                    const Color& theColor)
{
    SurfaceLock aLock(*this);
    SurfaceTarget t;
    if (!aLock.Held() || !t.Read(*this))
        return;
    uint32_t C = 0;
    for (int c = 0; c < 3; ++c)
        C |= ((ColorChannel(theColor, c) * t.mMask[c]) >> 8) & t.mMask[c];
    const uint32_t A = Channel255(theColor.mAlpha);
    const bool opaque = A == 255;
    const uint32_t K = t.mSpread;
    const uint32_t M0 = t.mMask[0], M1 = t.mMask[1], M2 = t.mMask[2];

    auto Plot = [&](int x, int y, uint32_t w) {
        uint32_t a = opaque ? w : (w * (A + 1)) >> 8;
        if (t.mBitCount == 32)
            ApplyAt(t, x, y, [=](uint32_t d) {
                return ((((d & 0x00FF00FF) * (256 - a) + (C & 0x00FF00FF) * a) >> 8) & 0x00FF00FF) |
                       ((((d & 0x0000FF00) * (256 - a) + (C & 0x0000FF00) * a) >> 8) & 0x0000FF00);
            });
        else if (K != 0)
        {
            uint32_t aSourceWeight = opaque ? w >> 3 : (w * (A + 1)) >> 11;
            uint32_t aDestWeight = opaque ? (256 - w) >> 3 : (256 - ((w * (A + 1)) >> 8)) >> 3;
            ApplyAt(t, x, y, [=](uint32_t d) {
                return (Fold(((aSourceWeight * Spread(C, K)) >> 5) & K) +
                        Fold(((Spread(d, K) * aDestWeight) >> 5) & K)) &
                       0xFFFF;
            });
        }
        else
            ApplyAt(t, x, y, [=](uint32_t d) {
                return ((((d & M0) * (256 - a) + (C & M0) * a) >> 8) & M0) |
                       ((((d & M1) * (256 - a) + (C & M1) * a) >> 8) & M1) |
                       ((((d & M2) * (256 - a) + (C & M2) * a) >> 8) & M2);
            });
    };

    double xS = theStartX, yS = theStartY, xE = theEndX, yE = theEndY;
    int ixS = static_cast<int>(xS), iyS = static_cast<int>(yS);
    int ixE = static_cast<int>(xE), iyE = static_cast<int>(yE);
    if (iyS > iyE)
    {
        std::swap(xS, xE);
        std::swap(yS, yE);
        std::swap(ixS, ixE);
        std::swap(iyS, iyE);
    }
    int dx = ixE - ixS, dy = iyE - iyS;
    double fdx = xE - xS, fdy = yE - yS;
    int aStepX = 1;
    if (dx < 0)
    {
        dx = -dx;
        fdx = -fdx;
        aStepX = -1;
    }
    uint32_t E = static_cast<uint32_t>(std::fabs(xS - ixS) * std::fabs(yS - iyS) * 65536.0);
    bool xMajor = dx >= dy;
    // The minor delta in doubles can point against the pixel walk when both
    // ends share a row (or column); the accumulator then does not step.
    double aMinor = xMajor ? fdy : fdx;
    double aMajor = xMajor ? fdx : fdy;
    int32_t G = 0;
    if (aMajor > 0 && aMinor > 0)
    {
        double aStep = 65536.0 * aMinor / aMajor;
        G = aStep >= 2147483647.0 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(aStep);
    }
    auto Weight = [&E]() { return 255 - ((E >> 8) & 0xFF); };

    int x = ixS, y = iyS;
    Plot(x, y, Weight());
    int aSteps = (xMajor ? dx : dy) - 1;
    for (int i = 0; i < aSteps; ++i)
    {
        E += static_cast<uint32_t>(G);
        bool aCarry = E >= 65536;
        if (aCarry)
            E &= 0xFFFF;
        uint32_t w = Weight();
        if (xMajor)
        {
            if (aCarry)
                ++y;
            x += aStepX;
            Plot(x, y, w);
            if (y < mHeight - 1)
                Plot(x, y + 1, 255 - w);
        }
        else
        {
            if (aCarry)
                x += aStepX;
            ++y;
            Plot(x, y, w);
            if (x + aStepX >= 0 && x + aStepX < mWidth)
                Plot(x + aStepX, y, 255 - w);
        }
    }
    Plot(ixE, iyE, Weight());
    NoteSurfaceWritten();
}

void DDImage::SurfaceDrawSmoothLineAdditive(double, double, double, double, const Color&) {}
}
