// Small pictures for the drawing tests.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/MemoryImage.h"

namespace TestPictures
{

inline void Fill(Vesk::MemoryImage& theImage, int theWidth, int theHeight,
                 const std::vector<uint32_t>& thePixels, bool commit = true)
{
    theImage.SetPixels(thePixels.data(), theWidth, theHeight, commit);
}

inline void FillSolid(Vesk::MemoryImage& theImage, int theWidth, int theHeight, uint32_t theColor)
{
    Fill(theImage, theWidth, theHeight,
         std::vector<uint32_t>(static_cast<size_t>(theWidth) * theHeight, theColor));
}

inline std::vector<uint32_t> Pixels(Vesk::MemoryImage& theImage)
{
    const uint32_t* aBits = theImage.GetPixels();
    return std::vector<uint32_t>(aBits, aBits + static_cast<size_t>(theImage.mWidth) *
                                                    theImage.mHeight);
}

} // namespace TestPictures
