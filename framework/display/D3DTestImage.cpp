#include "framework/display/D3DTestImage.h"

#include <algorithm>

namespace Vesk
{
D3DTestImage::D3DTestImage() : mBits(nullptr), mWidth(0), mHeight(0)
{
    Resize(64, 64);
}

D3DTestImage::~D3DTestImage()
{
    delete[] mBits;
}

void D3DTestImage::Resize(int theWidth, int theHeight)
{
    delete[] mBits;
    mBits = nullptr;
    mWidth = mHeight = 0;
    if (theWidth > 0 && theHeight > 0)
    {
        mBits = new uint32_t[static_cast<size_t>(theWidth) * theHeight]();
        mWidth = theWidth;
        mHeight = theHeight;
    }
}

void D3DTestImage::FillRect(int theX, int theRows, int theColumns, uint32_t theColor)
{
    int aRows = std::min(theRows, mHeight);
    int aStart = std::max(theX, 0);
    int aEnd = std::min(theX + theColumns, mWidth);
    for (int y = 0; y < aRows; ++y)
        for (int x = aStart; x < aEnd; ++x)
            mBits[static_cast<size_t>(y) * mWidth + x] = theColor;
}

void D3DTestImage::FillStripes()
{
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            mBits[static_cast<size_t>(y) * mWidth + x] = (x % 2 == 0) ? 0xFF000000u : 0xFFFFFFFFu;
}
}
