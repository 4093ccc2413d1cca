// Arbitrary bytes through the png path of ImageLib::GetImage.
#include "fuzz/ImageFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImageFile(data, size, "png");
}
