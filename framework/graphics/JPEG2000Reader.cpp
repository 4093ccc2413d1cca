// JPEG 2000 pictures through the codec library, loaded at run time and
// bound on the first picture.
#include <cstring>
#include <windows.h>

#include "framework/graphics/ImageLib.h"
#include "framework/services/PakFile.h"
#include "platform/modules/j2k/J2KCodec.h"

namespace ImageLib
{

namespace
{

HMODULE gCodecLibrary = nullptr;
bool gCodecUnbound = true;

struct CodecCalls
{
    J2K_getVersion_t mGetVersion;
    J2K_OpenCustom_t mOpenCustom;
    J2K_OpenFile_t mOpenFile;
    J2K_Close_t mClose;
    J2K_GetInfo_t mGetInfo;
    J2K_GetResolutionDimensions_t mGetResolutionDimensions;
    J2K_Decode_t mDecode;
    J2K_getLastError_t mGetLastError;
    J2K_getErrorStr_t mGetErrorStr;
} gCodec;

template <typename T> bool Bind(T& theCall, const char* theName)
{
    theCall = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(gCodecLibrary, theName)));
    return theCall != nullptr;
}

bool BindCodec()
{
    if (!gCodecUnbound)
        return gCodecLibrary != nullptr;
    gCodecUnbound = false;
    if (gCodecLibrary == nullptr)
        return false;
    bool isBound = Bind(gCodec.mGetVersion, "_J2K_getVersion@0") &&
                   Bind(gCodec.mOpenCustom, "_J2K_OpenCustom@8") &&
                   Bind(gCodec.mOpenFile, "_J2K_OpenFile@4") &&
                   Bind(gCodec.mClose, "_J2K_Close@4") &&
                   Bind(gCodec.mGetInfo, "_J2K_GetInfo@16") &&
                   Bind(gCodec.mGetResolutionDimensions, "_J2K_GetResolutionDimensions@16") &&
                   Bind(gCodec.mDecode, "_J2K_Decode@20") &&
                   Bind(gCodec.mGetLastError, "_J2K_getLastError@0") &&
                   Bind(gCodec.mGetErrorStr, "_J2K_getErrorStr@4");
    if (!isBound || gCodec.mGetVersion() < J2K_REQUIRED_VERSION)
    {
        FreeJPEG2000();
        return false;
    }
    return true;
}

int SeekPak(void* theFile, int theOffset)
{
    return PakFileSeek(static_cast<PakHandle*>(theFile), theOffset, SEEK_SET);
}

int ReadPak(void* theBuffer, int theSize, void* theFile)
{
    return PakFileRead(theBuffer, 1, theSize, static_cast<PakHandle*>(theFile));
}

void IgnoreClose(void*) {}

} // namespace

void InitJPEG2000()
{
    // a second call keeps the library already loaded (one FreeJPEG2000 frees it)
    if (gCodecLibrary == nullptr)
        gCodecLibrary = LoadLibraryA("j2k-codec.dll");
}

void FreeJPEG2000()
{
    if (gCodecLibrary != nullptr)
    {
        FreeLibrary(gCodecLibrary);
        // the entry points went with the library: a library loaded again
        // is bound afresh
        gCodec = CodecCalls();
        gCodecUnbound = true;
    }
    gCodecLibrary = nullptr;
}

Image* GetJPEG2000Image(const std::string& theFileName)
{
    if (gCodecLibrary == nullptr || !BindCodec())
        return nullptr;
    PakHandle* aFile = PakFileOpen(theFileName.c_str(), "rb");
    if (aFile == nullptr)
        return nullptr;
    J2K_Callbacks aCallbacks = {SeekPak, ReadPak, IgnoreClose};
    void* aHandle = gCodec.mOpenCustom(aFile, &aCallbacks);
    Image* anImage = nullptr;
    if (aHandle != nullptr)
    {
        int aWidth = 0, aHeight = 0, aComponents = 0;
        if (gCodec.mGetInfo(aHandle, &aWidth, &aHeight, &aComponents) == 0 &&
            gCodec.mGetResolutionDimensions(aHandle, 0, &aWidth, &aHeight) == 0)
            anImage = MakeImage(aWidth, aHeight);
        // The codec's sizes are ints: larger pictures are refused.
        if (anImage != nullptr &&
            static_cast<long long>(aWidth) * aHeight * 4 > 0x7FFFFFFF)
        {
            delete anImage;
            anImage = nullptr;
        }
        if (anImage != nullptr)
        {
            unsigned char* aBuffer = reinterpret_cast<unsigned char*>(anImage->mBits);
            int aSize = aWidth * aHeight * 4;
            int aPitch = aWidth * 4;
            if (gCodec.mDecode(aHandle, &aBuffer, &aSize, "bpp=4,rl=0", &aPitch) != 0 ||
                aBuffer != reinterpret_cast<unsigned char*>(anImage->mBits))
            {
                delete anImage;
                anImage = nullptr;
            }
        }
        gCodec.mClose(aHandle);
    }
    PakFileClose(aFile);
    if (anImage != nullptr && gForceOpaqueJPEG2000)
    {
        size_t aCount = static_cast<size_t>(anImage->mWidth) * anImage->mHeight;
        for (size_t i = 0; i < aCount; i++)
            anImage->mBits[i] |= 0xFF000000;
    }
    return anImage;
}

} // namespace ImageLib
