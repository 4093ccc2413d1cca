// The screen's pixel layout: bits per pixel and, per channel, its mask, its
// width in bits and the position of its lowest bit. Pictures convert their
// pixels for the screen through it.
#pragma once

#include <cstdint>

namespace Vesk
{
class NativeDisplay
{
public:
    NativeDisplay();
    virtual ~NativeDisplay();

    int32_t mBitsPerPixel;
    uint32_t mRedMask;
    uint32_t mGreenMask;
    uint32_t mBlueMask;
    int32_t mRedWidth;
    int32_t mGreenWidth;
    int32_t mBlueWidth;
    int32_t mRedShift;
    int32_t mGreenShift;
    int32_t mBlueShift;
};
}
