// A picture and its alpha companion ("_" before the name) from one input,
// merged by ImageLib::GetImage. Byte 0 picks the two formats, bytes 1 and 2
// where the companion's bytes start; either file may be missing (empty).
#include <cstdint>
#include <memory>

#include "fuzz/ImageFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const char* const kExtensions[] = {"tga", "png", "gif", "jpg"};
    const char* picture = kExtensions[data[0] & 3];
    const char* alpha = kExtensions[data[0] >> 2 & 3];
    size_t split = std::min<size_t>(size - 3, data[1] | data[2] << 8);
    const uint8_t* body = data + 3;
    ImageLib::gPixelLimit = size_t(1) << 22;
    ImageLib::gAlphaComposeColor = data[0] & 0x10 ? 0x123456 : 0xFFFFFF;
    ScratchFile main(body, split, std::string("p.") + picture);
    ScratchFile companion(body + split, size - 3 - split, std::string("p.") + alpha, "_");
    std::string path = main.Path();
    std::unique_ptr<ImageLib::Image> image(ImageLib::GetImage(path.substr(0, path.rfind('.')), true));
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
