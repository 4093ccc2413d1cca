// The JPEG 2000 codec library's calls as the picture loader binds them by
// name from "j2k-codec.dll" (the names carry their stdcall decoration).
#pragma once

#include <cstdint>

// The stream callbacks a custom open reads through.
struct J2K_Callbacks
{
    int (*mSeek)(void* theFile, int theOffset);
    int (*mRead)(void* theBuffer, int theSize, void* theFile);
    void (*mClose)(void* theFile);
};

typedef int (*J2K_getVersion_t)();
typedef void* (*J2K_OpenCustom_t)(void* theFile, J2K_Callbacks* theCallbacks);
typedef void* (*J2K_OpenFile_t)(const char* theFileName);
typedef void (*J2K_Close_t)(void* theHandle);
typedef int (*J2K_GetInfo_t)(void* theHandle, int* theWidth, int* theHeight, int* theComponents);
typedef int (*J2K_GetResolutionDimensions_t)(void* theHandle, int theLevel, int* theWidth,
                                             int* theHeight);
// Fills *theBuffer (of *theSize bytes, rows *thePitch bytes apart) with
// 32-bit ARGB pixels.
typedef int (*J2K_Decode_t)(void* theHandle, unsigned char** theBuffer, int* theSize,
                            const char* theOptions, int* thePitch);
typedef int (*J2K_getLastError_t)();
typedef const char* (*J2K_getErrorStr_t)(int theError);

const int J2K_REQUIRED_VERSION = 0x120000;
