// Covers: GetVersionExA. Leaves out: service-pack numbers beyond the text.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "win32/HostSwitches.h"

BOOL GetVersionExA(LPOSVERSIONINFOA info)
{
    if (info == nullptr || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
                            info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)))
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    unsigned major = 6, minor = 1, build = 7601;
    if (const char* wanted = Win32Host::SwitchValue(Win32Host::kSwitchWindowsVersion))
    {
        unsigned a = 0, b = 0;
        if (std::sscanf(wanted, "%u.%u", &a, &b) == 2)
        {
            major = a;
            minor = b;
            build = major >= 6 ? 7601 : major == 5 ? 2600 : 1998;
        }
    }
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    info->dwPlatformId = major <= 4 ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA))
    {
        auto* extended = reinterpret_cast<OSVERSIONINFOEXA*>(info);
        extended->wServicePackMajor = 0;
        extended->wServicePackMinor = 0;
        extended->wSuiteMask = 0;
        extended->wProductType = 1; // workstation
        extended->wReserved = 0;
    }
    return TRUE;
}
