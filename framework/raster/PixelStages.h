// The per-pixel steps shared by the triangle routines: texel fetches, the
// 16-bit packs and one blend per destination layout. Internal to the
// rasteriser; kept inline so every routine gets its own specialised copy.
#pragma once

#include <cstdint>

#include "framework/raster/TriangleTypes.h"

namespace Vesk
{
namespace RasterStage
{

inline uint32_t FixedFloor(uint32_t a)
{
    return a & 0xFFFF0000u;
}

// The index is bounded only by the texel count, never per axis: a u past
// the row end reads the next row.
inline uint32_t FetchNearest(const TriTexture& theTexture, int32_t u, int32_t v)
{
    uint32_t anIndex = static_cast<uint32_t>(theTexture.width) * (static_cast<uint32_t>(v) >> 16) +
                       (static_cast<uint32_t>(u) >> 16);
    return anIndex < static_cast<uint32_t>(theTexture.count) ? theTexture.pixels[anIndex] : 0;
}

inline uint32_t ReadTap(const TriTexture& theTexture, uint32_t theIndex)
{
    return theIndex < static_cast<uint32_t>(theTexture.count) ? theTexture.pixels[theIndex] : 0;
}

// Four taps weighted by position and by their own alpha. Bits 24-31 of the
// result are the weight sum (at most 254), the colour bytes are already
// alpha-weighted.
inline uint32_t FetchBilinear(const TriTexture& theTexture, int32_t u, int32_t v)
{
    uint32_t uu = static_cast<uint32_t>(u) - 0x8000u;
    uint32_t vv = static_cast<uint32_t>(v) - 0x8000u;
    uint32_t fu0 = FixedFloor(uu);
    uint32_t fv0 = FixedFloor(vv);
    uint32_t aWidth = static_cast<uint32_t>(theTexture.width);
    // Arithmetic shifts: a tap left of or above the texture wraps to a huge
    // index and so reads nothing, unless it lands inside the row before.
    uint32_t anIndex = static_cast<uint32_t>(static_cast<int32_t>(fv0) >> 16) * aWidth +
                       static_cast<uint32_t>(static_cast<int32_t>(fu0) >> 16);
    uint32_t t00, t01, t10, t11;
    const uint32_t* aPixels = theTexture.pixels;
    if (anIndex + aWidth + 1 < static_cast<uint32_t>(theTexture.count) && anIndex + aWidth + 1 > anIndex)
    {
        // All four taps inside: no test per tap.
        t00 = aPixels[anIndex];
        t01 = aPixels[anIndex + 1];
        t10 = aPixels[anIndex + aWidth];
        t11 = aPixels[anIndex + aWidth + 1];
    }
    else
    {
        t00 = ReadTap(theTexture, anIndex);
        t01 = ReadTap(theTexture, anIndex + 1);
        t10 = ReadTap(theTexture, anIndex + aWidth);
        t11 = ReadTap(theTexture, anIndex + aWidth + 1);
    }

    uint32_t fu = ((uu - fu0) & 0xFFFEu) + 1;
    uint32_t fv = ((vv - fv0) & 0xFFFEu) + 1;
    uint32_t w00 = ((((0x10000u - fu) * (0x10000u - fv)) >> 16) * (t00 >> 24)) >> 16;
    uint32_t w01 = ((((0x10000u - fv) * fu) >> 16) * (t01 >> 24)) >> 16;
    uint32_t w10 = ((((0x10000u - fu) * fv) >> 16) * (t10 >> 24)) >> 16;
    uint32_t w11 = (((fu * fv) >> 16) * (t11 >> 24)) >> 16;

    // The weights sum to at most 254, so red and blue share one product
    // and no sum carries into its neighbour.
    uint32_t aRedBlue = (t00 & 0x00FF00FFu) * w00 + (t01 & 0x00FF00FFu) * w01 + (t10 & 0x00FF00FFu) * w10 +
                        (t11 & 0x00FF00FFu) * w11;
    uint32_t aGreen = (t00 & 0x0000FF00u) * w00 + (t01 & 0x0000FF00u) * w01 + (t10 & 0x0000FF00u) * w10 +
                      (t11 & 0x0000FF00u) * w11;
    uint32_t anAlpha = w00 + w01 + w10 + w11;
    return (anAlpha << 24) | ((aRedBlue >> 8) & 0x00FF00FFu) | ((aGreen >> 8) & 0x0000FF00u);
}

inline uint16_t PackR5G6B5(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 8) & 0xF800u) | ((c >> 5) & 0x07E0u) | ((c >> 3) & 0x001Fu));
}

inline uint16_t PackX1R5G5B5(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu));
}

// Each colour byte of c times k, shifted right by 8; red and blue share one
// product, which cannot carry for k <= 255.
inline uint32_t ScaleColour(uint32_t c, uint32_t k)
{
    return ((((c & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu) | ((((c & 0x0000FF00u) * k) >> 8) & 0x0000FF00u);
}

// ceil(2^24 / f) for f = 1..256: (n * it) >> 24 is n / f for every
// n < 2^17 whose quotient is below 256, and at least 256 where it is not,
// which is all the blend below needs of its divisions.
struct ReciprocalTable
{
    uint32_t mOf[257];
};

constexpr ReciprocalTable MakeReciprocalTable()
{
    ReciprocalTable aTable{};
    for (uint32_t f = 1; f <= 256; ++f)
        aTable.mOf[f] = ((1u << 24) + f - 1) / f;
    return aTable;
}

inline constexpr ReciprocalTable kReciprocals = MakeReciprocalTable();

// n / f saturated to a channel, for n < 2^17 and f = 1..256.
inline uint32_t SaturatedQuotient(uint32_t n, uint32_t f)
{
    uint32_t q = static_cast<uint32_t>((static_cast<uint64_t>(n) * kReciprocals.mOf[f]) >> 24);
    return q > 255 ? 255 : q;
}

// P is the alpha-weighted source colour (0x00RRGGBB). Composites over the
// destination's own alpha; the written alpha is f - 1.
inline uint32_t BlendA8R8G8B8(uint32_t P, uint32_t a, uint32_t D)
{
    uint32_t e = 256 - a;
    uint32_t da = D >> 24;
    uint32_t f = 256 - (((256 - da) * e) >> 8);
    if (f == 0)
        return D; // a = 0 over a fully transparent pixel: nothing to mix
    // Over an opaque destination f is 256 and the result alpha 255.
    uint32_t aResult = (f - 1) << 24;
    for (int aShift = 16; aShift >= 0; aShift -= 8)
    {
        uint32_t aNumerator = (((D >> aShift) & 0xFF) * da >> 8) * e + ((P >> aShift) & 0xFF) * 256;
        // A source channel equal to a over alpha 0 divides out to 256.
        aResult |= SaturatedQuotient(aNumerator, f) << aShift;
    }
    return aResult;
}

inline uint32_t BlendX8R8G8B8(uint32_t P, uint32_t a, uint32_t D)
{
    return (P + ScaleColour(D, 255 - a)) | 0xFF000000u;
}

inline uint16_t BlendR5G6B5(uint32_t P, uint32_t a, uint16_t D)
{
    uint32_t k = (255 - a) >> 3;
    uint32_t aKept = ((((D & 0xF81Fu) * k) >> 5) & 0xF81Fu) | ((((D & 0x07E0u) * k) >> 5) & 0x07E0u);
    return static_cast<uint16_t>(PackR5G6B5(P) + aKept);
}

inline uint16_t BlendX1R5G5B5(uint32_t P, uint32_t a, uint16_t D)
{
    uint32_t k = (255 - a) >> 3;
    uint32_t aKept = ((((D & 0x7C1Fu) * k) >> 5) & 0x7C1Fu) | ((((D & 0x03E0u) * k) >> 5) & 0x03E0u);
    return static_cast<uint16_t>(PackX1R5G5B5(P) + aKept);
}

} // namespace RasterStage
} // namespace Vesk
