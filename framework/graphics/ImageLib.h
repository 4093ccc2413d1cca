// The picture file decoders and encoders: TGA and GIF by our own code, PNG
// and JPEG through libpng and libjpeg, JPEG 2000 through the codec library
// loaded at run time. Files are read through the pak layer; a decoded
// picture is a plain array of 0xAARRGGBB pixels, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ImageLib
{

class Image
{
public:
    int mWidth;
    int mHeight;
    uint32_t* mBits; // owned, mWidth x mHeight

public:
    Image();
    // Allocates theWidth x theHeight pixels (unset); see MakeImage for the
    // checked form the decoders use.
    Image(int theWidth, int theHeight);
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
};

// Pictures of this many pixels or more are refused (width x height counted
// without overflow). Fuzzing lowers it, as libpng's user limits do.
extern size_t gPixelLimit;
// RGB given to a picture that exists only as its alpha companion.
extern uint32_t gAlphaComposeColor;
// While set, decoded JPEG 2000 pixels are made opaque.
extern bool gForceOpaqueJPEG2000;

// A picture of the given size, or null when the size is not positive, not
// below gPixelLimit or cannot be allocated.
Image* MakeImage(long long theWidth, long long theHeight);

Image* GetImage(const std::string& thePath, bool lookForAlpha = true);
Image* GetTGAImage(const std::string& theFileName);
Image* GetJPEGImage(const std::string& theFileName);
Image* GetPNGImage(const std::string& theFileName);
Image* GetGIFImage(const std::string& theFileName);
Image* GetJPEG2000Image(const std::string& theFileName);

void InitJPEG2000();
void FreeJPEG2000();

bool SavePNG(const std::string& thePath, const Image* theImage);
bool SaveJPEG(const std::string& thePath, const Image* theImage);

} // namespace ImageLib
