// A plain block of 0xAARRGGBB pixels: the pictures the 3D test draws and
// the read-back of its render target.
#pragma once

#include <cstdint>

namespace Vesk
{
class D3DTestImage
{
public:
    uint32_t* mBits;
    int mWidth;
    int mHeight;

    D3DTestImage();
    virtual ~D3DTestImage();
    D3DTestImage(const D3DTestImage&) = delete;
    D3DTestImage& operator=(const D3DTestImage&) = delete;

    void Resize(int theWidth, int theHeight);
    void Free() { Resize(0, 0); }
    // theRows x theColumns pixels from column theX of the first row.
    void FillRect(int theX, int theRows, int theColumns, uint32_t theColor);
    // Even columns opaque black, odd columns opaque white.
    void FillStripes();
};
}
