// The program entry: records the desktop size, then builds the game's
// application object, starts it up and runs it until the program ends.
#include <windows.h>

#include "game/shell/GameApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    gDesktopWidth = GetSystemMetrics(SM_CXSCREEN);
    gDesktopHeight = GetSystemMetrics(SM_CYSCREEN);
    (void)instance;
    GameApp* app = new GameApp();
    app->Init();
    app->Start();
    delete app;
    return 0;
}

int main()
{
    Win32Host::RequireDisplay();
    return WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWNORMAL);
}
