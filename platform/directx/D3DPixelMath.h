// The software device's colour arithmetic, in integers, as a display
// adapter's fixed-function stage does it: every walk of the device (the
// general one, the one-pixel and eight-pixel loops, the row path) takes a
// pixel through these steps, so they all write the same bytes.
// - A bilinear position carries 8 fraction bits (rounded to the nearest
//   1/256 of a texel); the filter mixes a channel on 7 fraction bits, each
//   mix rounded (the 16-bit lanes' rounding high multiply).
// - The stage's modulation, the blend's factors and the destination carry
//   8 fraction bits (0..65280 for 0..255); only the written byte is rounded.
#pragma once

#include <algorithm>
#include <cstdint>

namespace D3DHost
{
namespace PixelMath
{
// A filtered channel 0..255 is carried as 0..32640 (7 fraction bits).
constexpr int kSampleShift = 7;

// std::floor of a float well inside the int range, as an int.
inline int FloorOf(float theValue)
{
    int aTruncated = static_cast<int>(theValue);
    return aTruncated - (theValue < static_cast<float>(aTruncated) ? 1 : 0);
}

// A bilinear position (in texels, the half texel already taken off) in
// 1/256 of a texel, rounded: the texel is the value >> 8, its fraction the
// low byte. Exact in floats for every texture up to 2^15 texels.
inline int FixedPosition(float theTexel)
{
    return FloorOf(theTexel * 256.0f + 0.5f);
}

// a + (b - a) f / 256 rounded, for a and b up to 32640 and f 0..255: what
// a rounding high multiply of (b - a) by f << 7 adds.
inline int Mix(int a, int b, int f)
{
    return a + (((b - a) * (f << 7) + 0x4000) >> 15);
}

// One channel (bytes) of four texels mixed at the fractions fx, fy.
inline int Filtered(int t00, int t10, int t01, int t11, int fx, int fy)
{
    return Mix(Mix(t00 << kSampleShift, t10 << kSampleShift, fx), Mix(t01 << kSampleShift, t11 << kSampleShift, fx),
               fy);
}

// The high half of the product of two 16-bit values.
inline int High(int theValue, int theFactor)
{
    return static_cast<int>((static_cast<uint32_t>(theValue) * static_cast<uint32_t>(theFactor)) >> 16);
}

// A filtered channel times a byte (the vertex colour's): 8 fraction bits.
inline int Modulated(int theSample, int theByte)
{
    return High(theSample << 1, theByte * 257);
}

// A value of 8 fraction bits as a factor 0..65535 of 16 (255 -> 65535).
inline int Factor(int theValue)
{
    return theValue + (theValue >> 8);
}

// v times a factor, and v times one less that factor (the rest of it
// where the factor is 0).
inline int Scaled(int theValue, int theFactor)
{
    return High(theValue, theFactor);
}
inline int ScaledByRest(int theValue, int theFactor)
{
    return theValue - High(theValue, theFactor);
}

// A sum of two blend terms, kept to what 16 bits hold.
inline int Sum(int theSource, int theDest)
{
    return std::min(theSource + theDest, 0xFFFF);
}

// Source alpha over inverse source alpha, and source alpha plus the
// destination, with the source alpha's factor.
inline int Over(int theSource, int theDest, int theAlphaFactor)
{
    return Scaled(theSource, theAlphaFactor) + ScaledByRest(theDest, theAlphaFactor);
}
inline int Added(int theSource, int theDest, int theAlphaFactor)
{
    return Sum(Scaled(theSource, theAlphaFactor), theDest);
}

// The byte written for a value of 8 fraction bits: rounded, at most 255.
inline int ByteOf(int theValue)
{
    return std::min((theValue + 128) >> 8, 255);
}

// A vertex colour's interpolated channel (0..255 as a float) as a byte.
inline int DiffuseByte(float theValue)
{
    return std::clamp(static_cast<int>(theValue + 0.5f), 0, 255);
}
} // namespace PixelMath
} // namespace D3DHost
