// Feeds arbitrary bytes to the JPEG 2000 path of ImageLib::GetImage, through
// j2k-codec.dll beside the program. The decoders read files, so each input
// is written to a scratch file first.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "framework/graphics/ImageLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string aBase = "/tmp/quobble_fuzz_j2k" + std::to_string(getpid());
    static bool aLoaded = (ImageLib::InitJPEG2000(), true);
    (void)aLoaded;
    ImageLib::gPixelLimit = size_t(1) << 22;
    ImageLib::gForceOpaqueJPEG2000 = (size & 1) != 0;
    FILE* aFile = std::fopen((aBase + ".jp2").c_str(), "wb");
    if (aFile == nullptr)
        return 0;
    std::fwrite(data, 1, size, aFile);
    std::fclose(aFile);
    std::unique_ptr<ImageLib::Image> anImage(ImageLib::GetImage(aBase + ".jp2", false));
    if (anImage != nullptr)
    {
        // Touch every pixel so that a short buffer shows up.
        volatile uint32_t aSum = 0;
        for (size_t i = 0; i < size_t(anImage->mWidth) * anImage->mHeight; i++)
            aSum += anImage->mBits[i];
    }
    std::remove((aBase + ".jp2").c_str());
    return 0;
}
