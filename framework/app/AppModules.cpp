#include "framework/app/AppModules.h"

namespace Vesk
{

void AppModules::Load()
{
    mVersion = LoadLibraryA("version.dll");
    mDDraw = LoadLibraryA("ddraw.dll");
    mDSound = LoadLibraryA("dsound.dll");
    mUser32 = LoadLibraryA("user32.dll");
    mGetLastInputInfo =
        mUser32 ? (GetLastInputInfoProc)(void (*)())GetProcAddress(mUser32, "GetLastInputInfo") : nullptr;
}

void AppModules::Free()
{
    for (HMODULE* module : {&mDDraw, &mDSound, &mVersion, &mUser32})
    {
        if (*module)
            FreeLibrary(*module);
        *module = nullptr;
    }
    mGetLastInputInfo = nullptr;
}

} // namespace Vesk
