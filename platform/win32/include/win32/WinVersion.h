// The Windows version the code asks about, and the version blocks of files
// (the built-in module "version.dll"). GetVersionExA reports Windows 7 SP1
// (6.1.7601, NT platform) unless QUOBBLE_WINDOWS_VERSION=major.minor says
// otherwise; 4.x reports the Windows 9x platform. A file's version block is
// the ELF section "quobble_version" of a program or shared object, laid
// down by QUOBBLE_VERSION_BLOCK: value names such as
// "\StringFileInfo\040904B0\ProductVersion", each followed by its text,
// all zero-terminated.
// Covers: GetVersionExA with the basic (148-byte) and extended (156-byte)
// records; GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA
// for text values. Leaves out: VerifyVersionInfo, product types, the fixed
// file information (the root name), translation tables, wide forms, 32-bit files.
#pragma once

#include "win32/WinTypes.h"

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFOA
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;

struct OSVERSIONINFOEXA
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};

BOOL GetVersionExA(LPOSVERSIONINFOA info);

// The version block as GetFileVersionInfoA hands it out: a 32-bit byte
// count (this header included), then the section's names and texts.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
// Names are compared without regard to ASCII case; *length is the text's
// length in characters with its terminator.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);

// Puts the product version into the version block of the program or shared
// object whose source uses it (once per program).
#define QUOBBLE_VERSION_BLOCK(productVersion)                                                            \
    extern "C" __attribute__((used, section("quobble_version"))) const char gQuobbleVersionBlock[] =      \
        "\\StringFileInfo\\040904B0\\ProductVersion\0" productVersion "\0"
