// Covers: PlaySoundA of a file (checked, not played). Leaves out: playing,
// aliases, resources, memory images.
#include <windows.h>

#include <sys/stat.h>

#include "win32/HostPath.h"

BOOL PlaySoundA(LPCSTR sound, HMODULE, DWORD)
{
    struct stat info;
    if (sound == nullptr || stat(Win32Host::TranslatePath(sound).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return FALSE;
    return TRUE;
}
