// The Windows version the code asks about. Reports Windows 7 SP1 (6.1.7601,
// NT platform) unless QUOBBLE_WINDOWS_VERSION=major.minor says otherwise;
// 4.x reports the Windows 9x platform.
// Covers: GetVersionExA with the basic (148-byte) and extended (156-byte)
// records. Leaves out: VerifyVersionInfo, product types.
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
