#include "framework/graphics/NativeDisplay.h"

namespace Vesk
{
NativeDisplay::NativeDisplay()
    : mBitsPerPixel(0), mRedMask(0), mGreenMask(0), mBlueMask(0), mRedWidth(0), mGreenWidth(0), mBlueWidth(0),
      mRedShift(0), mGreenShift(0), mBlueShift(0)
{
}

NativeDisplay::~NativeDisplay() = default;
}
