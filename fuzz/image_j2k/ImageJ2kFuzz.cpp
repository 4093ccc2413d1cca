// Arbitrary bytes through the JPEG 2000 path of ImageLib::GetImage, through
// j2k-codec.dll beside the program; odd-sized inputs are forced opaque.
#include "fuzz/ImageFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool loaded = (ImageLib::InitJPEG2000(), true);
    (void)loaded;
    ImageLib::gForceOpaqueJPEG2000 = (size & 1) != 0;
    return FuzzImageFile(data, size, "jp2");
}
