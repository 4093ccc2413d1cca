// The system libraries the application object binds at run time and keeps
// for the whole run: version, DirectDraw and DirectSound modules, and the
// last-input query of user32 (absent on systems without it).
#pragma once

#include <windows.h>

namespace Vesk
{

typedef BOOL(WINAPI* GetLastInputInfoProc)(LASTINPUTINFO*);

struct AppModules
{
    HMODULE mVersion = nullptr;
    HMODULE mDDraw = nullptr;
    HMODULE mDSound = nullptr;
    HMODULE mUser32 = nullptr;
    GetLastInputInfoProc mGetLastInputInfo = nullptr;

    void Load();
    void Free();
};

extern AppModules gAppModules;

} // namespace Vesk
