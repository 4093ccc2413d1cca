// The one triangle walk every routine shares: vertex sort, 16.16 edge
// set-up, rows top to bottom and spans left to right, carrying a range of
// interpolants. A pixel operation (see PixelOps.h) is inlined per routine.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "framework/raster/TriangleTypes.h"

namespace Vesk
{
namespace RasterWalk
{

// Interpolant numbers: the colour fields, then the texture coordinates.
enum
{
    INTERP_ALPHA = 0,
    INTERP_RED = 1,
    INTERP_GREEN = 2,
    INTERP_BLUE = 3,
    INTERP_U = 4,
    INTERP_V = 5,
    INTERP_COUNT = 6
};

constexpr int32_t TriSpanVertex::*kInterpField[INTERP_COUNT] = {
    &TriSpanVertex::alpha, &TriSpanVertex::red, &TriSpanVertex::green,
    &TriSpanVertex::blue,  &TriSpanVertex::u,   &TriSpanVertex::v};

// The walk's values are 32-bit and wrap; these keep that explicit and
// free of signed-overflow traps.
inline int32_t Add32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Sub32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int64_t Mul64(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
inline int32_t Low32(int64_t a)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(a)));
}
// ceil of a 16.16 value, as an integer.
inline int32_t Ceil16(int32_t a)
{
    return Add32(a, 0xFFFF) >> 16;
}
inline int32_t AlignedCeil16(int32_t a)
{
    return static_cast<int32_t>(static_cast<uint32_t>(Add32(a, 0xFFFF)) & 0xFFFF0000u);
}
// (a * b) >> shift in 64 bits, low 32 bits kept.
inline int32_t MulShift(int64_t a, int64_t b, int theShift)
{
    return Low32(Mul64(a, b) >> theShift);
}

template <int First, int... K, class F> inline void ForEachIndex(std::integer_sequence<int, K...>, F&& f)
{
    (f(First + K), ...);
}

// Calls f(k) for every interpolant number the operation carries; unrolled.
template <class Op, class F> inline void ForEachInterp(F&& f)
{
    ForEachIndex<Op::kFirstInterp>(std::make_integer_sequence<int, Op::kLastInterp - Op::kFirstInterp>(), f);
}

// Operations with a RunSpan member draw a whole span in one call.
template <class Op, class = void> struct HasRunSpan : std::false_type
{
};
template <class Op> struct HasRunSpan<Op, std::void_t<decltype(&Op::RunSpan)>> : std::true_type
{
};

template <class Op, class = void> struct HasFetchEight : std::false_type
{
};
template <class Op> struct HasFetchEight<Op, std::void_t<decltype(&Op::FetchEight)>> : std::true_type
{
};

// Operations whose kSkipsClearTexels is true read one texel per pixel and
// leave the pixel as it is when its alpha is 8 or less.
template <class Op, class = void> struct SkipsClearTexels : std::false_type
{
};
template <class Op>
struct SkipsClearTexels<Op, std::void_t<decltype(Op::kSkipsClearTexels)>>
    : std::integral_constant<bool, Op::kSkipsClearTexels>
{
};

// Restricts [kMin, kMax] to the k with theLow <= theFirst + k * theStep <=
// theHigh (64-bit values that do not wrap); false when none is left.
inline bool NarrowToRange(int64_t theFirst, int64_t theStep, int64_t theLow, int64_t theHigh, int64_t& kMin,
                          int64_t& kMax)
{
    int64_t a = theFirst + kMin * theStep, b = theFirst + kMax * theStep;
    if (std::min(a, b) >= theLow && std::max(a, b) <= theHigh)
        return true; // the usual case: no division
    if (theStep == 0)
        return false;
    // Quotients rounded down and up, for a positive divisor.
    auto aFloor = [](int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); };
    auto aCeil = [](int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -(-n / d); };
    if (theStep > 0)
    {
        kMin = std::max(kMin, aCeil(theLow - theFirst, theStep));
        kMax = std::min(kMax, aFloor(theHigh - theFirst, theStep));
    }
    else
    {
        kMin = std::max(kMin, aCeil(theFirst - theHigh, -theStep));
        kMax = std::min(kMax, aFloor(theFirst - theLow, -theStep));
    }
    return kMin <= kMax;
}

// Narrows the span of theCount pixels from texture place (theU, theV) to the
// pixels whose nearest texel can be drawn, for a span that stays inside the
// texture: of the rows it crosses, those with drawn columns bound it, and
// their drawn columns together. theSkip pixels are left out at its start
// and theCount becomes what remains (0: none is drawn). Any other span is
// left whole.
inline void NarrowToDrawnTexels(const TriTexture& theTexture, int32_t theU, int32_t theV, int32_t theStepU,
                                int32_t theStepV, int64_t& theSkip, int64_t& theCount)
{
    theSkip = 0;
    const int32_t* aColumns = theTexture.drawnColumns;
    if (aColumns == nullptr || theTexture.width <= 0 || theTexture.count <= 0 || theCount <= 0)
        return;
    // Both ends in 64 bits inside the texture: the walk's 32-bit steps did
    // not wrap, and every place between lies inside too.
    int64_t u0 = theU, uN = theU + (theCount - 1) * int64_t(theStepU);
    int64_t v0 = theV, vN = theV + (theCount - 1) * int64_t(theStepV);
    int64_t aHeight = theTexture.count / theTexture.width;
    if (std::min(u0, uN) < 0 || std::max(u0, uN) >= (int64_t(theTexture.width) << 16) || std::min(v0, vN) < 0 ||
        (std::max(v0, vN) >> 16) >= aHeight)
        return;
    // A clear row's first column is above its last.
    int64_t r0 = std::min(v0, vN) >> 16, r1 = std::max(v0, vN) >> 16;
    while (r0 <= r1 && aColumns[2 * r0] > aColumns[2 * r0 + 1])
        ++r0;
    while (r1 >= r0 && aColumns[2 * r1] > aColumns[2 * r1 + 1])
        --r1;
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (int64_t r = r0; r <= r1; ++r)
        if (aColumns[2 * r] <= aColumns[2 * r + 1])
        {
            lo = std::min<int64_t>(lo, aColumns[2 * r]);
            hi = std::max<int64_t>(hi, aColumns[2 * r + 1]);
        }
    int64_t kMin = 0, kMax = theCount - 1;
    if (r0 > r1 || !NarrowToRange(v0, theStepV, r0 * 65536, r1 * 65536 + 0xFFFF, kMin, kMax) ||
        !NarrowToRange(u0, theStepU, lo * 65536, hi * 65536 + 0xFFFF, kMin, kMax))
    {
        theCount = 0;
        return;
    }
    theSkip = kMin;
    theCount = kMax - kMin + 1;
}

// Steps every carried interpolant theSteps times at once: the 32-bit sums
// wrap, so this is exactly what as many single steps give.
template <class Op> inline void StepInterps(int32_t* I, const int32_t* theStep, int64_t theSteps)
{
    uint32_t aSteps = static_cast<uint32_t>(static_cast<uint64_t>(theSteps));
    ForEachInterp<Op>([&](int k) { I[k] = Add32(I[k], static_cast<int32_t>(static_cast<uint32_t>(theStep[k]) * aSteps)); });
}

// The span's columns from xl to xr of the row, written only in
// [theCutLeft, theCutRight).
template <class Op>
inline void WalkSpan(Op& theOp, unsigned char* theRow, int32_t xl, int32_t xr, int32_t xL,
                     const int32_t* IL, const int32_t* dIx, int64_t theMinCol, int64_t theMaxCol,
                     int64_t theCutLeft, int64_t theCutRight)
{
    typedef typename Op::Pixel Pixel;
    int32_t xs = AlignedCeil16(xl);
    int32_t xe = AlignedCeil16(xr);
    int64_t aCol = xs >> 16;
    int64_t anEnd = aCol + (Sub32(xe, xs) >> 16);
    // A sliver whose edge set-up wrapped gives meaningless span ends: keep
    // every span inside the columns the triangle's vertices cover.
    if (aCol < theMinCol)
    {
        aCol = theMinCol;
        xs = static_cast<int32_t>(static_cast<uint32_t>(aCol) << 16);
    }
    if (anEnd > theMaxCol)
        anEnd = theMaxCol;
    if (anEnd <= aCol)
        return;

    // Local copies: the pixel stores could alias the caller's values, which
    // would then be reloaded for every pixel.
    Op anOp = theOp;
    int32_t I[INTERP_COUNT];
    int32_t aStep[INTERP_COUNT];
    int32_t aPre = Sub32(xs, xL);
    ForEachInterp<Op>([&](int k) {
        I[k] = Add32(IL[k], MulShift(dIx[k], aPre, 16));
        aStep[k] = dIx[k];
    });
    if constexpr (SkipsClearTexels<Op>::value)
    {
        int64_t aSkip = 0, aKept = anEnd - aCol;
        NarrowToDrawnTexels(anOp.mTexture, I[INTERP_U], I[INTERP_V], aStep[INTERP_U], aStep[INTERP_V], aSkip,
                            aKept);
        if (aKept <= 0)
            return;
        StepInterps<Op>(I, aStep, aSkip);
        aCol += aSkip;
        anEnd = aCol + aKept;
    }
    // The cut comes after the span is placed and narrowed as it is uncut.
    if (aCol < theCutLeft)
    {
        StepInterps<Op>(I, aStep, theCutLeft - aCol);
        aCol = theCutLeft;
    }
    anEnd = std::min(anEnd, theCutRight);
    if (anEnd <= aCol)
        return;
    Pixel* aPixel = reinterpret_cast<Pixel*>(theRow) + aCol;
    if constexpr (HasRunSpan<Op>::value)
    {
        anOp.RunSpan(aPixel, anEnd - aCol, I, aStep);
        return;
    }
    int64_t aCount = anEnd - aCol;
    if constexpr (HasFetchEight<Op>::value)
    {
        // Samples for eight pixels at a time, then each pixel's operation.
        uint32_t aSamples[8];
        for (; aCount >= 8 && anOp.FetchEight(I[INTERP_U], I[INTERP_V], aStep[INTERP_U], aStep[INTERP_V], aSamples);
             aCount -= 8)
            for (int k = 0; k < 8; ++k)
            {
                anOp.Fetched(aPixel, aSamples[k], I);
                ++aPixel;
                ForEachInterp<Op>([&](int j) { I[j] = Add32(I[j], aStep[j]); });
            }
    }
    for (; aCount > 0; --aCount)
    {
        anOp.Apply(aPixel, I);
        ++aPixel;
        ForEachInterp<Op>([&](int k) { I[k] = Add32(I[k], aStep[k]); });
    }
}

template <class Op>
void WalkTriangle(TriSpanVertex* theVertices, void* theBits, int32_t thePitch,
                  const TriTexture* theTexture, const TriColour* theColour,
                  const TriScissor* theScissor = nullptr)
{
    typedef typename Op::Pixel Pixel;
    Op::Prepare(theVertices, theColour);

    // Equal y never swaps, so the earlier vertex stays first.
    const TriSpanVertex* aTop = &theVertices[0];
    const TriSpanVertex* aMid = &theVertices[1];
    const TriSpanVertex* aBottom;
    if (aTop->y > aMid->y)
        std::swap(aTop, aMid);
    if (aMid->y > theVertices[2].y)
    {
        aBottom = aMid;
        aMid = &theVertices[2];
    }
    else
        aBottom = &theVertices[2];
    if (aTop->y > aMid->y)
        std::swap(aTop, aMid);

    int32_t aRowTop = Ceil16(aTop->y);
    int32_t aRowMid = Ceil16(aMid->y);
    int32_t aRowBottom = Ceil16(aBottom->y);
    if (aRowTop == aRowBottom)
        return;

    const int64_t kOne48 = int64_t(1) << 48;
    int64_t G = kOne48 / Sub32(aBottom->y, aTop->y);
    int32_t sL = MulShift(Sub32(aBottom->x, aTop->x), G, 32);
    int32_t dIL[INTERP_COUNT];
    ForEachInterp<Op>([&](int k) {
        dIL[k] = MulShift(Sub32(aBottom->*kInterpField[k], aTop->*kInterpField[k]), G, 32);
    });

    int32_t dm = Sub32(aMid->y, aTop->y);
    int32_t xm = Add32(aTop->x, MulShift(sL, dm, 16));
    if (xm == aMid->x)
        return;

    int32_t aPre = Sub32(static_cast<int32_t>(static_cast<uint32_t>(aRowTop) << 16), aTop->y);
    int32_t xL = Add32(aTop->x, MulShift(sL, aPre, 16));
    int32_t IL[INTERP_COUNT];
    ForEachInterp<Op>([&](int k) { IL[k] = Add32(aTop->*kInterpField[k], MulShift(dIL[k], aPre, 16)); });

    int64_t Gx = kOne48 / Sub32(aMid->x, xm);
    int32_t dIx[INTERP_COUNT];
    ForEachInterp<Op>([&](int k) {
        int64_t aDelta = int64_t(aMid->*kInterpField[k]) - (Mul64(dIL[k], dm) >> 16) -
                         int64_t(aTop->*kInterpField[k]);
        dIx[k] = MulShift(aDelta, Gx, 32);
    });
    bool aLongIsLeft = xm < aMid->x;

    int32_t aMinX = theVertices[0].x;
    int32_t aMaxX = theVertices[0].x;
    for (int i = 1; i < 3; ++i)
    {
        aMinX = theVertices[i].x < aMinX ? theVertices[i].x : aMinX;
        aMaxX = theVertices[i].x > aMaxX ? theVertices[i].x : aMaxX;
    }
    int64_t aMinCol = aMinX >> 16;
    int64_t aMaxCol = (int64_t(aMaxX) + 0xFFFF) >> 16;

    // Signed, and rounded down to whole pixels.
    ptrdiff_t aStride = static_cast<ptrdiff_t>(thePitch / static_cast<int32_t>(sizeof(Pixel))) *
                        static_cast<ptrdiff_t>(sizeof(Pixel));
    Op anOp(theTexture, theColour);
    int64_t aCutLeft = INT64_MIN, aCutRight = INT64_MAX, aCutTop = INT64_MIN, aCutBottom = INT64_MAX;
    if (theScissor != nullptr)
    {
        aCutLeft = theScissor->left;
        aCutRight = theScissor->right;
        aCutTop = theScissor->top;
        aCutBottom = theScissor->bottom;
    }

    // Rows outside the cut are stepped over at once, as far as row by row.
    auto aStepRows = [&](int32_t& xS, int32_t sS, int64_t theRows) {
        uint32_t aRows = static_cast<uint32_t>(static_cast<uint64_t>(theRows));
        xL = Add32(xL, static_cast<int32_t>(static_cast<uint32_t>(sL) * aRows));
        xS = Add32(xS, static_cast<int32_t>(static_cast<uint32_t>(sS) * aRows));
        StepInterps<Op>(IL, dIL, theRows);
    };
    auto aWalkRows = [&](int32_t theFirst, int32_t theEnd, int32_t& xS, int32_t sS) {
        if (theEnd <= theFirst)
            return;
        int64_t aFrom = std::min<int64_t>(std::max<int64_t>(theFirst, aCutTop), theEnd);
        int64_t aTo = std::max<int64_t>(std::min<int64_t>(theEnd, aCutBottom), aFrom);
        aStepRows(xS, sS, aFrom - theFirst);
        unsigned char* aRow = static_cast<unsigned char*>(theBits) + static_cast<ptrdiff_t>(aFrom) * aStride;
        for (int64_t aRowNum = aFrom; aRowNum < aTo; ++aRowNum)
        {
            if (aLongIsLeft)
                WalkSpan(anOp, aRow, xL, xS, xL, IL, dIx, aMinCol, aMaxCol, aCutLeft, aCutRight);
            else
                WalkSpan(anOp, aRow, xS, xL, xL, IL, dIx, aMinCol, aMaxCol, aCutLeft, aCutRight);
            xL = Add32(xL, sL);
            xS = Add32(xS, sS);
            ForEachInterp<Op>([&](int k) { IL[k] = Add32(IL[k], dIL[k]); });
            aRow += aStride;
        }
        aStepRows(xS, sS, theEnd - aTo);
    };

    if (aRowMid != aRowTop)
    {
        int32_t sS = MulShift(Sub32(aMid->x, aTop->x), kOne48 / Sub32(aMid->y, aTop->y), 32);
        int32_t xS = Add32(aTop->x, MulShift(sS, aPre, 16));
        aWalkRows(aRowTop, aRowMid, xS, sS);
    }
    if (aRowBottom != aRowMid)
    {
        int32_t sS = MulShift(Sub32(aBottom->x, aMid->x), kOne48 / Sub32(aBottom->y, aMid->y), 32);
        int32_t aMidPre = Sub32(static_cast<int32_t>(static_cast<uint32_t>(aRowMid) << 16), aMid->y);
        int32_t xS = Add32(aMid->x, MulShift(sS, aMidPre, 16));
        aWalkRows(aRowMid, aRowBottom, xS, sS);
    }
}

} // namespace RasterWalk
} // namespace Vesk
