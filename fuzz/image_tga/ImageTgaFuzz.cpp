// Feeds arbitrary bytes to the tga path of ImageLib::GetImage. The
// decoders read files, so each input is written to a scratch file first.
// Pictures are capped at 2^22 pixels, as libpng's user limits would.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "framework/graphics/ImageLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string aBase = "/tmp/quobble_fuzz_tga" + std::to_string(getpid());
    ImageLib::gPixelLimit = size_t(1) << 22;
    FILE* aFile = std::fopen((aBase + ".tga").c_str(), "wb");
    if (aFile == nullptr)
        return 0;
    std::fwrite(data, 1, size, aFile);
    std::fclose(aFile);
    std::unique_ptr<ImageLib::Image> anImage(ImageLib::GetImage(aBase + ".tga", false));
    if (anImage != nullptr)
    {
        // Touch every pixel so that a short buffer shows up.
        volatile uint32_t aSum = 0;
        for (size_t i = 0; i < size_t(anImage->mWidth) * anImage->mHeight; i++)
            aSum += anImage->mBits[i];
    }
    return 0;
}
