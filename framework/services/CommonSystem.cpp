#include <windows.h>

#include "framework/services/Common.h"
#include "framework/services/TwisterRandom.h"

namespace Vesk
{
namespace
{
std::string gWritableDataFolder;

struct VersionAnswer
{
    bool mKnown = false;
    bool mValue = false;
};
VersionAnswer gIsWindows9x;
VersionAnswer gIsVistaOrLater;

// Asks with the extended record first, then the basic one.
bool ReadVersion(OSVERSIONINFOA& theInfo)
{
    OSVERSIONINFOEXA extended = {};
    extended.dwOSVersionInfoSize = sizeof extended;
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended)))
    {
        theInfo = *reinterpret_cast<OSVERSIONINFOA*>(&extended);
        return true;
    }
    theInfo = {};
    theInfo.dwOSVersionInfoSize = sizeof theInfo;
    return GetVersionExA(&theInfo) != FALSE;
}
}

int RandomValue()
{
    return gTwisterRandom.Next();
}

void SeedRandom(unsigned int theSeed)
{
    gTwisterRandom.Seed(theSeed);
}

bool IsWindows9x()
{
    if (!gIsWindows9x.mKnown)
    {
        OSVERSIONINFOA info;
        if (!ReadVersion(info))
            return false;
        gIsWindows9x.mValue = info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
        gIsWindows9x.mKnown = true;
    }
    return gIsWindows9x.mValue;
}

bool IsWindowsVistaOrLater()
{
    if (!gIsVistaOrLater.mKnown)
    {
        OSVERSIONINFOA info;
        if (!ReadVersion(info))
            return false;
        gIsVistaOrLater.mValue = info.dwMajorVersion > 5;
        gIsVistaOrLater.mKnown = true;
    }
    return gIsVistaOrLater.mValue;
}

std::string GetWritableDataFolder()
{
    return gWritableDataFolder;
}

void SetWritableDataFolder(const std::string& theFolder)
{
    if (!IsWindowsVistaOrLater())
        return;
    gWritableDataFolder = theFolder;
    if (!theFolder.empty() && theFolder.back() != '\\' && theFolder.back() != '/')
        gWritableDataFolder += '\\';
}
}
