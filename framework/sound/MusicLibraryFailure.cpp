#include "framework/sound/MusicLibraryFailure.h"

#include <windows.h>

namespace Vesk
{
void MusicLibraryFailure(const std::string& theMessage)
{
    MessageBoxA(nullptr, theMessage.c_str(), "Error", MB_OK | MB_ICONERROR);
    // a failed start, so a non-zero code tells scripts and launchers
    ExitProcess(1);
}
}
