#include "XWindowLoss.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace Win32Host
{
#if defined(SDL_VIDEO_DRIVER_X11)
namespace
{
// X ids of the program's windows, with their SDL ids; the error handler runs
// inside whatever Xlib call reads the error, on any thread, so it only reads
// these and sets the lost id. A program has a handful of windows.
const int kWatched = 16;
std::atomic<unsigned long> gXIds[kWatched];
std::atomic<uint32_t> gSdlIds[kWatched];
std::atomic<bool> gReported[kWatched];
std::atomic<int> gWatchedCount{0};
std::atomic<int> gNextSlot{0};
std::atomic<uint32_t> gLost{0};
XErrorHandler gPrevious = nullptr;

int SlotOfX(unsigned long theXId)
{
    int count = gWatchedCount.load();
    for (int i = 0; i < count && i < kWatched; ++i)
        if (gXIds[i].load() == theXId)
            return i;
    return -1;
}

// The window's SDL id the first time its loss is told, so it is closed once.
uint32_t ReportOnce(int theSlot)
{
    return theSlot >= 0 && !gReported[theSlot].exchange(true) ? gSdlIds[theSlot].load() : 0;
}

int OnXError(Display* theDisplay, XErrorEvent* theError)
{
    // Requests that still name a window destroyed under us fail; they are
    // harmless once it is gone, and its close is on its way. SDL's own
    // requests about it (its position, its parent) fail alike, naming other
    // ids: a window or drawable that is gone is never worth dying for.
    int slot = SlotOfX(theError->resourceid);
    if (uint32_t id = ReportOnce(slot))
        gLost = id;
    if (slot >= 0 || theError->error_code == BadWindow || theError->error_code == BadDrawable)
        return 0;
    return gPrevious ? gPrevious(theDisplay, theError) : 0;
}
} // namespace

void WatchXWindows()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    // SDL loads Xlib itself; its handler setter is taken from the loaded copy.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    SetHandler set = xlib ? reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler")) : nullptr;
    if (!set)
        return;
    gPrevious = set(OnXError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WatchXWindow(SDL_Window* theWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!theWindow || !SDL_GetWindowWMInfo(theWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // The oldest slot is reused once all are taken: windows made again and
    // again (display mode switches) are long gone by then.
    int next = gNextSlot.load();
    int slot = next % kWatched;
    gXIds[slot] = 0;
    gSdlIds[slot] = SDL_GetWindowID(theWindow);
    gReported[slot] = false;
    gXIds[slot] = info.info.x11.window;
    gNextSlot = next + 1;
    if (gWatchedCount.load() < kWatched)
        gWatchedCount = slot + 1;
}

uint32_t DestroyedXWindow(const SDL_Event& theEvent)
{
    if (theEvent.type != SDL_SYSWMEVENT || !theEvent.syswm.msg || theEvent.syswm.msg->subsystem != SDL_SYSWM_X11)
        return 0;
    const XEvent& event = theEvent.syswm.msg->msg.x11.event;
    return event.type == DestroyNotify ? ReportOnce(SlotOfX(event.xdestroywindow.window)) : 0;
}

uint32_t TakeLostXWindow()
{
    return gLost.exchange(0);
}
#else
void WatchXWindows() {}
void WatchXWindow(SDL_Window*) {}
uint32_t DestroyedXWindow(const SDL_Event&) { return 0; }
uint32_t TakeLostXWindow() { return 0; }
#endif
} // namespace Win32Host
