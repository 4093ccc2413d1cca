// 32-bit top-down TGA files, uncompressed.
#include <cstring>

#include "framework/graphics/ImageFileReader.h"
#include "framework/graphics/ImageLib.h"

namespace ImageLib
{

namespace
{
const unsigned TGA_RUN_LENGTH_BIT = 8;
const unsigned TGA_TOP_DOWN_EIGHT_ALPHA_BITS = 0x28;
} // namespace

Image* GetTGAImage(const std::string& theFileName)
{
    ImageFileReader aFile(theFileName);
    if (!aFile.IsOpen())
        return nullptr;
    unsigned anIdLength = aFile.ReadU8();
    unsigned aColorMapType = aFile.ReadU8();
    unsigned anImageType = aFile.ReadU8();
    aFile.ReadU16(); // colour-map first entry
    unsigned aColorMapLength = aFile.ReadU16();
    unsigned aColorMapEntryBits = aFile.ReadU8();
    aFile.ReadU16(); // x origin
    aFile.ReadU16(); // y origin
    unsigned aWidth = aFile.ReadU16();
    unsigned aHeight = aFile.ReadU16();
    unsigned aBitsPerPixel = aFile.ReadU8();
    unsigned aDescriptor = aFile.ReadU8();
    if (aFile.mFailed || aBitsPerPixel != 32 || aDescriptor != TGA_TOP_DOWN_EIGHT_ALPHA_BITS)
        return nullptr;
    // Run-length coded data would be read as raw pixels: refused.
    if ((anImageType & TGA_RUN_LENGTH_BIT) != 0)
        return nullptr;
    if (!aFile.Skip(anIdLength))
        return nullptr;
    if (aColorMapType != 0 &&
        !aFile.Skip(static_cast<size_t>(aColorMapLength) * ((aColorMapEntryBits + 7) / 8)))
        return nullptr;

    // A file that claims more pixels than it holds is refused before the
    // pixels are allocated.
    unsigned long long aBytes = 4ull * aWidth * aHeight;
    if (static_cast<unsigned long long>(aFile.Remaining()) < aBytes)
        return nullptr;
    Image* anImage = MakeImage(aWidth, aHeight);
    if (anImage == nullptr)
        return nullptr;
    // The bytes blue, green, red, alpha are the little-endian 0xAARRGGBB.
    unsigned char* aBytesOut = reinterpret_cast<unsigned char*>(anImage->mBits);
    if (!aFile.Read(aBytesOut, static_cast<size_t>(aBytes)))
    {
        delete anImage;
        return nullptr;
    }
    for (size_t i = 0; i < static_cast<size_t>(aWidth) * aHeight; i++)
    {
        const unsigned char* p = aBytesOut + 4 * i;
        anImage->mBits[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                            (uint32_t(p[3]) << 24);
    }
    return anImage;
}

} // namespace ImageLib
