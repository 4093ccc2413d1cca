// A window destroyed under the program by another X client (`xdotool
// windowclose`, a window manager's destroy) closes as its close button does,
// instead of the program dying of the X errors its next frame brings.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Win32Host
{
// With the X11 driver: takes the X errors about the program's own windows
// and passes on the X events that tell of a destroyed window. Once, after
// SDL video has started.
void WatchXWindows();
// The window's X id joins the watched ones (nothing on other drivers).
void WatchXWindow(SDL_Window* theWindow);
// The SDL id of a watched window that this event says was destroyed, or of
// one the X server reported gone; 0 for none.
uint32_t DestroyedXWindow(const SDL_Event& theEvent);
uint32_t TakeLostXWindow();
} // namespace Win32Host
