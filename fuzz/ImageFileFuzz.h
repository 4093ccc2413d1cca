// One input through ImageLib::GetImage as a picture file of the given
// extension, every pixel of a decoded picture touched so that a short buffer
// shows up. Pictures are capped at 2^22 pixels, as libpng's user limits would.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/ImageLib.h"
#include "fuzz/ScratchFile.h"

inline int FuzzImageFile(const uint8_t* theData, size_t theSize, const char* theExtension)
{
    ImageLib::gPixelLimit = size_t(1) << 22;
    ScratchFile file(theData, theSize, std::string("picture.") + theExtension);
    if (!file.Written())
        return 0;
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(file.Path(), false));
    if (image != nullptr)
    {
        uint32_t sum = 0;
        for (size_t i = 0; i < size_t(image->mWidth) * image->mHeight; i++)
            sum += image->mBits[i];
        volatile uint32_t kept = sum;
        (void)kept;
    }
    return 0;
}
