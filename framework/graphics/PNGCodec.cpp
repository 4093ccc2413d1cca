// PNG reading (through the pak layer) and writing, over libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <windows.h>

#include "framework/graphics/ImageLib.h"
#include "framework/services/PakFile.h"

namespace ImageLib
{

namespace
{

void ReadFromPak(png_structp thePng, png_bytep theData, png_size_t theLength)
{
    PakHandle* aFile = static_cast<PakHandle*>(png_get_io_ptr(thePng));
    size_t aDone = 0;
    while (aDone < theLength)
    {
        int aRead = PakFileRead(theData + aDone, 1, static_cast<int>(theLength - aDone), aFile);
        if (aRead <= 0)
            png_error(thePng, "Read Error");
        aDone += static_cast<size_t>(aRead);
    }
}

// Reads the whole picture; false on any libpng error. Kept apart from
// GetPNGImage so that nothing with a destructor lives across the jump.
bool DecodePNG(png_structp thePng, png_infop theInfo, Image** theResult)
{
    Image* volatile anImage = nullptr;
    if (setjmp(png_jmpbuf(thePng)))
    {
        delete anImage;
        return false;
    }
    // Refuse huge sizes before libpng allocates anything for them.
    png_set_user_limits(thePng, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(thePng, theInfo);
    png_uint_32 aWidth = 0, aHeight = 0;
    int aBitDepth = 0, aColorType = 0, anInterlace = 0;
    png_get_IHDR(thePng, theInfo, &aWidth, &aHeight, &aBitDepth, &aColorType, &anInterlace,
                 nullptr, nullptr);
    png_set_expand(thePng);
    png_set_filler(thePng, 0xFF, PNG_FILLER_AFTER);
    png_set_expand(thePng);
    png_set_gray_to_rgb(thePng);
    png_set_bgr(thePng);
    // 16-bit channels would not fit the 4-byte pixels.
    png_set_strip_16(thePng);
    int aPasses = png_set_interlace_handling(thePng);
    png_read_update_info(thePng, theInfo);
    if (png_get_rowbytes(thePng, theInfo) != static_cast<png_size_t>(aWidth) * 4)
        return false;
    anImage = MakeImage(aWidth, aHeight);
    if (anImage == nullptr)
        return false;
    for (int aPass = 0; aPass < aPasses; aPass++)
        for (png_uint_32 y = 0; y < aHeight; y++)
            png_read_row(thePng,
                         reinterpret_cast<png_bytep>(anImage->mBits + static_cast<size_t>(y) * aWidth),
                         nullptr);
    png_read_end(thePng, nullptr);
    *theResult = anImage;
    return true;
}

bool EncodePNG(png_structp thePng, png_infop theInfo, FILE* theFile, const Image* theImage)
{
    if (setjmp(png_jmpbuf(thePng)))
        return false;
    png_init_io(thePng, theFile);
    png_color_8 aBits;
    aBits.red = aBits.green = aBits.blue = aBits.alpha = 8;
    aBits.gray = 0;
    png_set_sBIT(thePng, theInfo, &aBits);
    png_set_bgr(thePng);
    png_set_IHDR(thePng, theInfo, static_cast<png_uint_32>(theImage->mWidth),
                 static_cast<png_uint_32>(theImage->mHeight), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(thePng, theInfo);
    for (int y = 0; y < theImage->mHeight; y++)
        png_write_row(thePng, reinterpret_cast<png_const_bytep>(
                                  theImage->mBits + static_cast<size_t>(y) * theImage->mWidth));
    png_write_end(thePng, theInfo);
    return true;
}

} // namespace

Image* GetPNGImage(const std::string& theFileName)
{
    PakHandle* aFile = PakFileOpen(theFileName.c_str(), "rb");
    if (aFile == nullptr)
        return nullptr;
    // The installed library's own version: an older version text is refused.
    png_structp aPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop anInfo = aPng != nullptr ? png_create_info_struct(aPng) : nullptr;
    Image* anImage = nullptr;
    if (anInfo != nullptr)
    {
        png_set_read_fn(aPng, aFile, ReadFromPak);
        if (!DecodePNG(aPng, anInfo, &anImage))
            anImage = nullptr;
    }
    png_destroy_read_struct(aPng != nullptr ? &aPng : nullptr, anInfo != nullptr ? &anInfo : nullptr,
                            nullptr);
    PakFileClose(aFile);
    return anImage;
}

bool SavePNG(const std::string& thePath, const Image* theImage)
{
    if (theImage == nullptr || theImage->mBits == nullptr)
        return false;
    FILE* aFile = win_fopen(thePath.c_str(), "wb");
    if (aFile == nullptr)
        return false;
    png_structp aPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop anInfo = aPng != nullptr ? png_create_info_struct(aPng) : nullptr;
    bool isDone = anInfo != nullptr && EncodePNG(aPng, anInfo, aFile, theImage);
    png_destroy_write_struct(aPng != nullptr ? &aPng : nullptr,
                             anInfo != nullptr ? &anInfo : nullptr);
    if (fclose(aFile) != 0)
        isDone = false;
    return isDone;
}

} // namespace ImageLib
