#include "framework/graphics/ImageLib.h"

#include <cctype>
#include <new>

namespace ImageLib
{

size_t gPixelLimit = size_t(1) << 30;
uint32_t gAlphaComposeColor = 0xFFFFFF;
bool gForceOpaqueJPEG2000 = true;

Image::Image() : mWidth(0), mHeight(0), mBits(nullptr) {}

Image::Image(int theWidth, int theHeight)
    : mWidth(theWidth),
      mHeight(theHeight),
      mBits(new uint32_t[static_cast<size_t>(theWidth) * static_cast<size_t>(theHeight)])
{
}

Image::~Image()
{
    delete[] mBits;
}

Image* MakeImage(long long theWidth, long long theHeight)
{
    if (theWidth <= 0 || theHeight <= 0 || theWidth > 0x7FFFFFFF || theHeight > 0x7FFFFFFF)
        return nullptr;
    // Both factors are below 2^31, so the product fits in 64 bits.
    unsigned long long aCount =
        static_cast<unsigned long long>(theWidth) * static_cast<unsigned long long>(theHeight);
    if (aCount >= gPixelLimit)
        return nullptr;
    try
    {
        return new Image(static_cast<int>(theWidth), static_cast<int>(theHeight));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

namespace
{

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Decoder
{
    const char* mExtension;
    Image* (*mDecode)(const std::string&);
};

const Decoder DECODERS[] = {
    {".tga", GetTGAImage}, {".jpg", GetJPEGImage},     {".png", GetPNGImage},
    {".gif", GetGIFImage}, {".j2k", GetJPEG2000Image}, {".jp2", GetJPEG2000Image},
};

} // namespace

Image* GetImage(const std::string& thePath, bool lookForAlpha)
{
    size_t aSlash = thePath.find_last_of("\\/");
    size_t aDot = thePath.rfind('.');
    std::string anExtension;
    std::string aBase = thePath;
    if (aDot != std::string::npos && (aSlash == std::string::npos || aDot > aSlash))
    {
        anExtension = thePath.substr(aDot);
        aBase = thePath.substr(0, aDot);
    }

    Image* anImage = nullptr;
    for (const Decoder& aDecoder : DECODERS)
    {
        if (!anExtension.empty() && !SameIgnoringCase(anExtension, aDecoder.mExtension))
            continue;
        anImage = aDecoder.mDecode(aBase + aDecoder.mExtension);
        if (anImage != nullptr)
            break;
    }
    if (!lookForAlpha)
        return anImage;

    size_t aNameStart = aSlash == std::string::npos ? 0 : aSlash + 1;
    Image* anAlpha =
        GetImage(thePath.substr(0, aNameStart) + "_" + thePath.substr(aNameStart), false);
    if (anAlpha == nullptr)
        anAlpha = GetImage("_" + thePath, false);
    if (anAlpha == nullptr)
        return anImage;

    size_t aCount = static_cast<size_t>(anAlpha->mWidth) * anAlpha->mHeight;
    if (anImage != nullptr)
    {
        if (anImage->mWidth == anAlpha->mWidth && anImage->mHeight == anAlpha->mHeight)
            for (size_t i = 0; i < aCount; i++)
                anImage->mBits[i] = (anImage->mBits[i] & 0xFFFFFF) | (anAlpha->mBits[i] << 24);
        delete anAlpha;
        return anImage;
    }
    for (size_t i = 0; i < aCount; i++)
        anAlpha->mBits[i] = (anAlpha->mBits[i] << 24) | (gAlphaComposeColor & 0xFFFFFF);
    return anAlpha;
}

} // namespace ImageLib
