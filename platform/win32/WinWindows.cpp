// Windows, classes, the message queue, timers, painting, focus, cursors and
// metrics over SDL2. Windows have no frame of their own: the window manager
// draws it, so a window's outer rectangle is its client rectangle.
#include "win32/WinWindows.h"

#include <SDL.h>

#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "CloseSignals.h"
#include "RemoteWindow.h"
#include "WindowHost.h"
#include "XWindowLoss.h"
#include "win32/HostModules.h"
#include "win32/WinTime.h"

struct HCURSOR__
{
    SDL_Cursor* mSdlCursor = nullptr;
    bool mOwned = false;
};

namespace
{
struct WindowClass
{
    UINT mStyle;
    WNDPROC mWndProc;
};

struct TimerEntry
{
    UINT mPeriod;
    DWORD mNextDue;
    TIMERPROC mCallback;
};

std::recursive_mutex gLock;
std::map<std::string, WindowClass> gClasses;
std::deque<HWND> gWindows;
std::vector<std::unique_ptr<HWND__>> gGraveyard; // stale handles stay readable, never reused
std::deque<MSG> gQueue;
std::map<std::pair<HWND, UINT_PTR>, TimerEntry> gTimers;
HWND gActive = nullptr;
HWND gFocus = nullptr;
HWND gCapture = nullptr;
HCURSOR gCurrentCursor = nullptr;
int gCursorShowCount = 0;
int gVideoState = 0; // 0 untried, 1 real display, 2 dummy driver, -1 none
bool gQuitPosted = false;

std::string Lower(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = (char)std::tolower((unsigned char)c);
    return result;
}

LONG Width(const RECT& rect) { return rect.right - rect.left; }
LONG Height(const RECT& rect) { return rect.bottom - rect.top; }

bool SdlFullScreen(const HWND__* window)
{
    return (window->mExStyle & WS_EX_TOPMOST) && !(window->mStyle & WS_CAPTION);
}

void SyncSdlWindow(HWND window)
{
    if (!window->mSdlWindow || SdlFullScreen(window))
        return;
    SDL_SetWindowPosition(window->mSdlWindow, window->mRect.left, window->mRect.top);
    SDL_SetWindowSize(window->mSdlWindow, std::max<LONG>(1, Width(window->mRect)),
                      std::max<LONG>(1, Height(window->mRect)));
}

void Activate(HWND window)
{
    if (gActive == window)
        return;
    bool appWasActive = gActive != nullptr;
    gActive = window;
    gFocus = window;
    if (!appWasActive && window)
        SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
}

BOOL WINAPI HostGetLastInputInfo(LASTINPUTINFO* info) { return GetLastInputInfo(info); }

const Win32Host::ModuleExport kUser32Exports[] = {
    {"GetLastInputInfo", (FARPROC)(void (*)())&HostGetLastInputInfo},
};

struct User32Registration
{
    User32Registration()
    {
        Win32Host::RegisterBuiltinModule("user32.dll", kUser32Exports,
                                         sizeof(kUser32Exports) / sizeof(kUser32Exports[0]));
    }
} gUser32Registration;

DWORD gLastInputTime = 0;
} // namespace

namespace Win32Host
{
namespace
{
bool gDisplayRequired = false;

void NoDisplay()
{
    std::fprintf(stderr,
                 "%s: no display could be opened (set DISPLAY, or SDL_VIDEODRIVER=dummy to run without one)\n",
                 program_invocation_short_name);
    std::exit(1);
}
} // namespace

bool EnsureVideo()
{
    std::lock_guard<std::recursive_mutex> guard(gLock);
    if (gVideoState != 0)
        return gVideoState > 0;
    // Without a display SDL's dummy driver keeps windows working headless.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool asked = driver && *driver;
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    {
        if (gDisplayRequired)
            NoDisplay();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        driver = "dummy";
    }
    // The close signals are ours: they close the window (CloseSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Frames are scaled by the presenter into the window surface; a surface
    // kept in an OpenGL texture only adds an upload and, without a GPU, the
    // threads of Mesa's software renderer (the environment may still ask).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        if (gDisplayRequired && !asked)
            NoDisplay();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        driver = "dummy";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            gVideoState = -1;
            return false;
        }
    }
    const char* current = SDL_GetCurrentVideoDriver();
    bool dummy = current && (std::strcmp(current, "dummy") == 0 || std::strcmp(current, "offscreen") == 0);
    gVideoState = dummy ? 2 : 1;
    InstallCloseSignals();
    WatchXWindows();
    SDL_StartTextInput();
    return true;
}

bool HasVideo() { return EnsureVideo(); }

void RequireDisplay()
{
    gDisplayRequired = true;
    EnsureVideo();
}

bool HasVisibleDisplay() { return EnsureVideo() && gVideoState == 1; }

SDL_Window* SdlWindowOf(HWND window)
{
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return IsLiveWindow(window) ? window->mSdlWindow : nullptr;
}

const std::deque<HWND>& AllWindows() { return gWindows; }

bool IsLiveWindow(HWND window)
{
    if (!window)
        return false;
    return std::find(gWindows.begin(), gWindows.end(), window) != gWindows.end();
}

HWND WindowOfSdlId(uint32_t id)
{
    if (id == 0)
        return nullptr;
    for (HWND window : gWindows)
        if (window->mSdlId == id)
            return window;
    return nullptr;
}

HWND InputTargetWindow()
{
    if (gCapture && IsLiveWindow(gCapture))
        return gCapture;
    if (gActive && IsLiveWindow(gActive))
        return gActive;
    for (auto it = gWindows.rbegin(); it != gWindows.rend(); ++it)
        if ((*it)->mVisible)
            return *it;
    return nullptr;
}

void ClearActiveWindow()
{
    gActive = nullptr;
}

// A character made from a key is the next message read, as on Windows.
void PostToQueueFront(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::recursive_mutex> guard(gLock);
    MSG msg = {window, message, wParam, lParam, timeGetTime(), CursorScreenPosition()};
    gQueue.push_front(msg);
}

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::recursive_mutex> guard(gLock);
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    msg.pt = CursorScreenPosition();
    bool input = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                 (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
    if (input)
        gLastInputTime = msg.time;
    gQueue.push_back(msg);
}
} // namespace Win32Host

using namespace Win32Host;

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    std::string name = Lower(windowClass->lpszClassName);
    if (gClasses.count(name))
        return 0;
    gClasses[name] = WindowClass{windowClass->style, windowClass->lpfnWndProc};
    return (ATOM)(0xC000 + gClasses.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE)
{
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return className && gClasses.erase(Lower(className)) ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND, HMENU, HINSTANCE, LPVOID)
{
    std::unique_lock<std::recursive_mutex> guard(gLock);
    auto cls = gClasses.find(Lower(className ? className : ""));
    if (cls == gClasses.end())
        return nullptr;
    auto window = std::make_unique<HWND__>();
    window->mClassName = className;
    window->mTitle = title ? title : "";
    window->mStyle = style;
    window->mExStyle = exStyle;
    window->mClassStyle = cls->second.mStyle;
    window->mWndProc = cls->second.mWndProc;
    window->mRect = {x, y, x + width, y + height};
    window->mNormalRect = window->mRect;
    window->mVisible = (style & WS_VISIBLE) != 0;

    // A window with a size and a popup or caption style is shown on screen;
    // anything else (the invisible helper window) is a plain object.
    bool onScreen = width > 0 && height > 0 && (style & (WS_POPUP | WS_CAPTION));
    if (onScreen && EnsureVideo())
    {
        Uint32 flags = window->mVisible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
        if (SdlFullScreen(window.get()))
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        else if (!(style & WS_CAPTION))
            flags |= SDL_WINDOW_BORDERLESS;
        if (style & WS_THICKFRAME)
            flags |= SDL_WINDOW_RESIZABLE;
        int sdlX = x, sdlY = y, sdlWidth = width, sdlHeight = height;
        if (SdlFullScreen(window.get()))
        {
            // Made at the desktop's size, so the display is covered even
            // where no window manager carries out the full-screen request.
            SDL_Rect desktop;
            if (SDL_GetDisplayBounds(0, &desktop) == 0)
            {
                sdlX = desktop.x;
                sdlY = desktop.y;
                sdlWidth = desktop.w;
                sdlHeight = desktop.h;
            }
        }
        window->mSdlWindow = SDL_CreateWindow(window->mTitle.c_str(), sdlX, sdlY, sdlWidth, sdlHeight, flags);
        if (window->mSdlWindow)
        {
            window->mSdlId = SDL_GetWindowID(window->mSdlWindow);
            WatchXWindow(window->mSdlWindow);
        }
    }
    HWND handle = window.get();
    gGraveyard.push_back(std::move(window));
    gWindows.push_back(handle);
    guard.unlock();

    SendMessageA(handle, WM_CREATE, 0, 0);
    if (handle->mVisible)
    {
        handle->mNeedsPaint = true;
        Activate(handle);
    }
    return handle;
}

BOOL DestroyWindow(HWND window)
{
    {
        std::lock_guard<std::recursive_mutex> guard(gLock);
        if (!IsLiveWindow(window))
            return FALSE;
    }
    SendMessageA(window, WM_DESTROY, 0, 0);
    std::lock_guard<std::recursive_mutex> guard(gLock);
    gWindows.erase(std::find(gWindows.begin(), gWindows.end(), window));
    for (auto it = gTimers.begin(); it != gTimers.end();)
        it = it->first.first == window ? gTimers.erase(it) : std::next(it);
    gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(),
                                [window](const MSG& msg) { return msg.hwnd == window; }),
                 gQueue.end());
    if (window->mSdlWindow)
        SDL_DestroyWindow(window->mSdlWindow);
    window->mSdlWindow = nullptr;
    window->mDestroyed = true;
    if (gActive == window)
        gActive = nullptr;
    if (gFocus == window)
        gFocus = nullptr;
    if (gCapture == window)
        gCapture = nullptr;
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return IsLiveWindow(window);
}

BOOL ShowWindow(HWND window, int command)
{
    if (!IsWindow(window))
        return FALSE;
    BOOL wasVisible = window->mVisible;
    switch (command)
    {
    case SW_HIDE:
        window->mVisible = false;
        if (window->mSdlWindow)
            SDL_HideWindow(window->mSdlWindow);
        if (gActive == window)
            gActive = nullptr;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        window->mVisible = true;
        if (window->mSdlWindow)
            SDL_MinimizeWindow(window->mSdlWindow);
        if (!window->mMinimized)
        {
            window->mMinimized = true;
            SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        break;
    default:
    {
        window->mVisible = true;
        window->mNeedsPaint = true;
        if (window->mSdlWindow)
        {
            SDL_ShowWindow(window->mSdlWindow);
            if (command == SW_RESTORE || command == SW_SHOWNORMAL)
                SDL_RestoreWindow(window->mSdlWindow);
        }
        if (window->mMinimized && (command == SW_RESTORE || command == SW_SHOWNORMAL))
        {
            window->mMinimized = false;
            SendMessageA(window, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(Width(window->mRect), Height(window->mRect)));
        }
        if (command != SW_SHOWNOACTIVATE)
            Activate(window);
        // A window that appears under the mouse sets the cursor.
        POINT cursor = CursorScreenPosition();
        if (WindowFromPoint(cursor) == window)
            SendMessageA(window, WM_SETCURSOR, (WPARAM)window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        break;
    }
    }
    return wasVisible;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    if (!IsWindow(window))
        return FALSE;
    window->mRect = {x, y, x + width, y + height};
    window->mNormalRect = window->mRect;
    SyncSdlWindow(window);
    if (repaint)
        window->mNeedsPaint = true;
    SendMessageA(window, WM_MOVE, 0, MAKELPARAM(x, y));
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

BOOL AdjustWindowRectEx(LPRECT rect, DWORD, BOOL, DWORD) { return rect ? TRUE : FALSE; }

LONG_PTR GetWindowLongPtrA(HWND window, int index)
{
    if (!window || window == HWND_BROADCAST)
        return 0;
    switch (index)
    {
    case GWL_USERDATA: return window->mUserData;
    case GWL_STYLE: return (LONG_PTR)window->mStyle;
    case GWL_EXSTYLE: return (LONG_PTR)window->mExStyle;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
    if (!window || window == HWND_BROADCAST || index != GWL_USERDATA)
        return 0;
    LONG_PTR old = window->mUserData;
    window->mUserData = value;
    return old;
}

LONG GetWindowLongA(HWND window, int index) { return (LONG)GetWindowLongPtrA(window, index); }

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    return (LONG)SetWindowLongPtrA(window, index, value);
}

BOOL SetWindowTextA(HWND window, LPCSTR text)
{
    if (!IsWindow(window))
        return FALSE;
    window->mTitle = text ? text : "";
    if (window->mSdlWindow)
        SDL_SetWindowTitle(window->mSdlWindow, window->mTitle.c_str());
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    if (!IsWindow(window) || !rect)
        return FALSE;
    *rect = {0, 0, Width(window->mRect), Height(window->mRect)};
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (!IsWindow(window) || !rect)
        return FALSE;
    *rect = window->mRect;
    return TRUE;
}

BOOL ClientToScreen(HWND window, LPPOINT point)
{
    if (!IsWindow(window) || !point)
        return FALSE;
    point->x += window->mRect.left;
    point->y += window->mRect.top;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point)
{
    if (!IsWindow(window) || !point)
        return FALSE;
    point->x -= window->mRect.left;
    point->y -= window->mRect.top;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = CursorScreenPosition();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    SetCursorScreenPosition(POINT{x, y});
    if (!HasVisibleDisplay())
        return TRUE;
    // The pointer goes to the SDL pixel that shows this client pixel, so the
    // motion the warp reports reads back as the same point.
    HWND window = WindowFromPoint(POINT{x, y});
    SDL_Window* sdlWindow = window ? SdlWindowOf(window) : nullptr;
    if (!sdlWindow)
    {
        SDL_WarpMouseGlobal(x, y);
        return TRUE;
    }
    int clientX = x - window->mRect.left, clientY = y - window->mRect.top;
    ClientToSdl(window, clientX, clientY);
    SDL_WarpMouseInWindow(sdlWindow, clientX, clientY);
    return TRUE;
}

HWND WindowFromPoint(POINT point)
{
    std::lock_guard<std::recursive_mutex> guard(gLock);
    for (auto it = gWindows.rbegin(); it != gWindows.rend(); ++it)
    {
        HWND window = *it;
        const RECT& r = window->mRect;
        if (window->mVisible && !window->mMinimized && point.x >= r.left && point.x < r.right &&
            point.y >= r.top && point.y < r.bottom)
            return window;
    }
    return nullptr;
}

HWND SetCapture(HWND window)
{
    HWND old = gCapture;
    gCapture = IsWindow(window) ? window : nullptr;
    if (HasVisibleDisplay())
        SDL_CaptureMouse(gCapture ? SDL_TRUE : SDL_FALSE);
    return old;
}

BOOL ReleaseCapture()
{
    gCapture = nullptr;
    if (HasVisibleDisplay())
        SDL_CaptureMouse(SDL_FALSE);
    return TRUE;
}

HWND GetCapture() { return gCapture; }

HWND SetFocus(HWND window)
{
    HWND old = gFocus;
    if (IsWindow(window))
        gFocus = window;
    return old;
}

HWND GetFocus() { return gFocus; }

BOOL SetForegroundWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    if (window->mSdlWindow && window->mVisible)
        SDL_RaiseWindow(window->mSdlWindow);
    if (window->mVisible)
        Activate(window);
    return TRUE;
}

HWND GetForegroundWindow() { return gActive; }

HWND GetActiveWindow() { return gActive; }

HWND SetActiveWindow(HWND window)
{
    HWND old = gActive;
    if (IsWindow(window))
        Activate(window);
    return old;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    if (!IsWindow(window))
        return FALSE;
    bool wasDisabled = !window->mEnabled;
    if (window->mEnabled != (enable != FALSE))
    {
        window->mEnabled = enable != FALSE;
        SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) { return IsWindow(window) && window->mEnabled; }

BOOL IsIconic(HWND window) { return IsWindow(window) && window->mMinimized; }

BOOL IsWindowVisible(HWND window) { return IsWindow(window) && window->mVisible; }

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement)
{
    if (!IsWindow(window) || !placement)
        return FALSE;
    placement->flags = 0;
    placement->showCmd = window->mMinimized ? SW_SHOWMINIMIZED
                         : window->mVisible ? SW_SHOWNORMAL
                                            : SW_HIDE;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = window->mNormalRect;
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (!IsWindow(window) || !paint)
        return nullptr;
    std::memset(paint, 0, sizeof(*paint));
    GetClientRect(window, &paint->rcPaint);
    window->mNeedsPaint = false;
    return (HDC)window;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return IsWindow(window); }

BOOL InvalidateRect(HWND window, const RECT*, BOOL)
{
    if (!window)
    {
        for (HWND each : gWindows)
            each->mNeedsPaint = true;
        return TRUE;
    }
    if (!IsWindow(window))
        return FALSE;
    window->mNeedsPaint = true;
    return TRUE;
}

BOOL UpdateWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    if (window->mNeedsPaint && window->mVisible)
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && QueueKeyIsDown(VK_MENU))
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_PAINT:
        if (IsWindow(window))
            window->mNeedsPaint = false;
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_QUERYOPEN: return 1;
    case WM_QUERYENDSESSION: return 1;
    default: return 0;
    }
}

namespace
{
// The mode set with CDS_FULLSCREEN, while it lasts.
bool gProgramModeSet = false;
DEVMODEA gProgramMode = {};

void AnnounceDisplayChange(DWORD theBits, DWORD theWidth, DWORD theHeight)
{
    for (HWND window : std::deque<HWND>(gWindows))
        PostMessageA(window, WM_DISPLAYCHANGE, theBits, MAKELPARAM(theWidth, theHeight));
}

DEVMODEA DesktopMode()
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = 1024;
    mode.dmPelsHeight = 768;
    SDL_DisplayMode desktop;
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &desktop) == 0)
    {
        mode.dmPelsWidth = (DWORD)desktop.w;
        mode.dmPelsHeight = (DWORD)desktop.h;
        mode.dmDisplayFrequency = (DWORD)desktop.refresh_rate;
    }
    return mode;
}
} // namespace

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags)
{
    if (mode == nullptr)
    {
        bool wasSet = gProgramModeSet;
        gProgramModeSet = false;
        if (wasSet)
        {
            DEVMODEA desktop = DesktopMode();
            AnnounceDisplayChange(desktop.dmBitsPerPel, desktop.dmPelsWidth, desktop.dmPelsHeight);
        }
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!(flags & CDS_FULLSCREEN) || !(mode->dmFields & DM_PELSWIDTH) || !(mode->dmFields & DM_PELSHEIGHT))
        return DISP_CHANGE_FAILED;
    if ((mode->dmFields & DM_BITSPERPEL) && mode->dmBitsPerPel != 16 && mode->dmBitsPerPel != 32)
        return DISP_CHANGE_BADMODE;
    bool listed = false;
    int count = EnsureVideo() ? SDL_GetNumDisplayModes(0) : 0;
    for (int i = 0; i < count && !listed; ++i)
    {
        SDL_DisplayMode each;
        listed = SDL_GetDisplayMode(0, i, &each) == 0 && (DWORD)each.w == mode->dmPelsWidth &&
                 (DWORD)each.h == mode->dmPelsHeight;
    }
    if (!listed)
        return DISP_CHANGE_BADMODE;
    gProgramMode = DesktopMode();
    gProgramMode.dmPelsWidth = mode->dmPelsWidth;
    gProgramMode.dmPelsHeight = mode->dmPelsHeight;
    if (mode->dmFields & DM_BITSPERPEL)
        gProgramMode.dmBitsPerPel = mode->dmBitsPerPel;
    gProgramModeSet = true;
    AnnounceDisplayChange(gProgramMode.dmBitsPerPel, gProgramMode.dmPelsWidth, gProgramMode.dmPelsHeight);
    return DISP_CHANGE_SUCCESSFUL;
}

BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeNumber, DEVMODEA* mode)
{
    if (mode == nullptr || (modeNumber != ENUM_CURRENT_SETTINGS && modeNumber != ENUM_REGISTRY_SETTINGS))
        return FALSE;
    *mode = modeNumber == ENUM_CURRENT_SETTINGS && gProgramModeSet ? gProgramMode : DesktopMode();
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam)
{
    if (callback == nullptr)
        return FALSE;
    std::deque<HWND> windows = gWindows;
    for (auto each = windows.rbegin(); each != windows.rend(); ++each)
        if (IsWindow(*each) && !callback(*each, lParam))
            break;
    return TRUE;
}

int GetSystemMetrics(int index)
{
    SDL_Rect bounds = {0, 0, 1024, 768};
    SDL_Rect usable = bounds;
    if (EnsureVideo())
    {
        SDL_GetDisplayBounds(0, &bounds);
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            usable = bounds;
    }
    if (gProgramModeSet)
    {
        bounds.w = usable.w = (int)gProgramMode.dmPelsWidth;
        bounds.h = usable.h = (int)gProgramMode.dmPelsHeight;
    }
    switch (index)
    {
    case SM_CXSCREEN: return bounds.w;
    case SM_CYSCREEN: return bounds.h;
    case SM_CXFULLSCREEN: return usable.w;
    case SM_CYFULLSCREEN: return usable.h;
    case SM_CYCAPTION: return 0;
    case SM_TABLETPC: return 0;
    default: return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT, PVOID pvParam, UINT)
{
    switch (action)
    {
    case SPI_GETWORKAREA:
    {
        if (!pvParam)
            return FALSE;
        SDL_Rect usable = {0, 0, 1024, 768};
        if (EnsureVideo() && SDL_GetDisplayUsableBounds(0, &usable) != 0)
            SDL_GetDisplayBounds(0, &usable);
        *(RECT*)pvParam = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
        return TRUE;
    }
    case SPI_GETSCREENSAVETIMEOUT:
        if (pvParam)
            *(int*)pvParam = 600;
        return pvParam != nullptr;
    case SPI_GETSCREENSAVEACTIVE:
    case SPI_GETSCREENSAVERRUNNING:
        // The desktop's screen saver is not ours to watch: report none.
        if (pvParam)
            *(BOOL*)pvParam = FALSE;
        return pvParam != nullptr;
    case SPI_SCREENSAVERRUNNING: return TRUE;
    default: return FALSE;
    }
}

namespace
{
bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (window && msg.hwnd != window)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

void PumpSources()
{
    DWORD now = timeGetTime();
    if (gVideoState > 0)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            TranslateSdlEvent(event);
        // A window the X server no longer has closes as by its close button.
        if (uint32_t lost = TakeLostXWindow())
            if (HWND window = WindowOfSdlId(lost))
                PostToQueue(window, WM_CLOSE, 0, 0);
    }
    PumpInputScript(now);
    PollInstanceMessages();
    // A close signal waits for a window to close.
    if (CloseSignalPending())
        if (HWND window = InputTargetWindow())
        {
            ClearCloseSignal();
            PostToQueue(window, WM_CLOSE, 0, 0);
        }
}

bool GeneratePaintOrTimer(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    for (HWND each : gWindows)
    {
        if (!each->mNeedsPaint || !each->mVisible)
            continue;
        MSG msg = {each, WM_PAINT, 0, 0, timeGetTime(), CursorScreenPosition()};
        if (Matches(msg, window, filterMin, filterMax))
        {
            *message = msg;
            return true;
        }
    }
    DWORD now = timeGetTime();
    for (auto& entry : gTimers)
    {
        if ((int32_t)(now - entry.second.mNextDue) < 0)
            continue;
        MSG msg = {entry.first.first, WM_TIMER, entry.first.second,
                   (LPARAM)(uintptr_t)entry.second.mCallback, now, CursorScreenPosition()};
        if (!Matches(msg, window, filterMin, filterMax))
            continue;
        if (remove)
            entry.second.mNextDue = now + entry.second.mPeriod;
        *message = msg;
        return true;
    }
    return false;
}
} // namespace

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message)
        return FALSE;
    PumpSources();
    std::lock_guard<std::recursive_mutex> guard(gLock);
    for (auto it = gQueue.begin(); it != gQueue.end(); ++it)
    {
        if (!Matches(*it, window, filterMin, filterMax))
            continue;
        *message = *it;
        if (removeFlags & PM_REMOVE)
        {
            gQueue.erase(it);
            NoteKeyMessageTaken(message->message, message->wParam);
        }
        return TRUE;
    }
    return GeneratePaintOrTimer(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)
               ? TRUE
               : FALSE;
}

BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    while (!PeekMessageA(message, window, filterMin, filterMax, PM_REMOVE))
        Sleep(1);
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* message)
{
    if (!message)
        return FALSE;
    const int vk = (int)message->wParam;
    const bool ctrl = QueueKeyIsDown(VK_CONTROL);
    const bool alt = QueueKeyIsDown(VK_MENU);
    if (message->message == WM_KEYDOWN)
    {
        int ch = -1;
        switch (vk)
        {
        case 0x08: ch = 8; break;
        case 0x09: ch = 9; break;
        case 0x0D: ch = 13; break;
        case 0x1B: ch = 27; break;
        default:
            if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
                ch = vk - 'A' + 1;
        }
        if (ch >= 0)
        {
            PostToQueueFront(message->hwnd, WM_CHAR, (WPARAM)ch, message->lParam);
            return TRUE;
        }
    }
    else if (message->message == WM_SYSKEYDOWN && alt)
    {
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        {
            int ch = (vk >= 'A' && vk <= 'Z') ? vk - 'A' + 'a' : vk;
            PostToQueueFront(message->hwnd, WM_SYSCHAR, (WPARAM)ch, message->lParam);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (!message)
        return 0;
    if (message->message == WM_TIMER && message->lParam)
    {
        ((TIMERPROC)(uintptr_t)message->lParam)(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    if (!message->hwnd)
        return 0;
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST)
    {
        std::deque<HWND> windows;
        {
            std::lock_guard<std::recursive_mutex> guard(gLock);
            windows = gWindows;
        }
        for (HWND each : windows)
            PostToQueue(each, message, wParam, lParam);
        SendBroadcastToOtherInstances(message, wParam, lParam, nullptr);
        return TRUE;
    }
    if (window && !IsWindow(window))
        return FALSE;
    PostToQueue(window, message, wParam, lParam);
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST)
    {
        std::deque<HWND> windows;
        {
            std::lock_guard<std::recursive_mutex> guard(gLock);
            windows = gWindows;
        }
        for (HWND each : windows)
            SendMessageA(each, message, wParam, lParam);
        SendBroadcastToOtherInstances(message, wParam, lParam,
                                      message == WM_COPYDATA ? (const COPYDATASTRUCT*)lParam : nullptr);
        return 0;
    }
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(gLock);
        if (!IsLiveWindow(window))
            proc = nullptr;
        else
            proc = window->mWndProc ? window->mWndProc : DefWindowProcA;
    }
    if (proc)
        return proc(window, message, wParam, lParam);
    // Not one of ours: another process may serve it (registered messages only).
    int64_t result = 0;
    if (window && message >= 0xC000 &&
        Win32Host::SendToRemoteWindow((uintptr_t)window, message, (uint64_t)wParam, (int64_t)lParam, result))
        return (LRESULT)result;
    return 0;
}

void PostQuitMessage(int exitCode)
{
    if (gQuitPosted)
        return;
    gQuitPosted = true;
    PostToQueue(nullptr, WM_QUIT, (WPARAM)exitCode, 0);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC callback)
{
    if (window && !IsWindow(window))
        return 0;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    UINT safePeriod = std::max<UINT>(period, 1);
    gTimers[{window, id}] = TimerEntry{safePeriod, timeGetTime() + safePeriod, callback};
    return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return gTimers.erase({window, id}) ? TRUE : FALSE;
}

namespace
{
// Held by value: the cache lives as long as the process and is freed with it.
std::map<uintptr_t, HCURSOR__> gSystemCursors;

SDL_SystemCursor SdlCursorOf(uintptr_t id)
{
    switch (id)
    {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}
} // namespace

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name)
{
    uintptr_t id = (uintptr_t)name;
    if (id > 0xFFFF)
        return nullptr; // named cursor resources: the program has none
    std::lock_guard<std::recursive_mutex> guard(gLock);
    auto found = gSystemCursors.find(id);
    if (found == gSystemCursors.end())
    {
        found = gSystemCursors.emplace(id, HCURSOR__()).first;
        if (HasVisibleDisplay())
            found->second.mSdlCursor = SDL_CreateSystemCursor(SdlCursorOf(id));
    }
    return &found->second;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane)
{
    if (width <= 0 || height <= 0 || width % 8 != 0 || !andPlane || !xorPlane)
        return nullptr;
    auto* cursor = new HCURSOR__;
    cursor->mOwned = true;
    if (HasVisibleDisplay())
    {
        // Windows: AND 1 keeps the screen, XOR 1 inverts or whitens.
        // SDL: mask 0 keeps the screen, data 1 is black (or inverts).
        const size_t bytes = (size_t)(width / 8) * height;
        std::vector<Uint8> data(bytes), mask(bytes);
        const auto* andBits = (const Uint8*)andPlane;
        const auto* xorBits = (const Uint8*)xorPlane;
        for (size_t i = 0; i < bytes; ++i)
        {
            mask[i] = (Uint8)~andBits[i];
            data[i] = (Uint8)~(andBits[i] ^ xorBits[i]);
        }
        cursor->mSdlCursor = SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
    }
    return cursor;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    if (!cursor || !cursor->mOwned)
        return FALSE;
    if (gCurrentCursor == cursor)
        gCurrentCursor = nullptr;
    if (cursor->mSdlCursor)
        SDL_FreeCursor(cursor->mSdlCursor);
    delete cursor;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = gCurrentCursor;
    gCurrentCursor = cursor;
    if (HasVisibleDisplay())
    {
        if (cursor && cursor->mSdlCursor)
            SDL_SetCursor(cursor->mSdlCursor);
        SDL_ShowCursor(cursor && gCursorShowCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return old;
}

HCURSOR GetCursor() { return gCurrentCursor; }

int ShowCursor(BOOL show)
{
    gCursorShowCount += show ? 1 : -1;
    if (HasVisibleDisplay())
        SDL_ShowCursor(gCursorShowCount >= 0 && gCurrentCursor ? SDL_ENABLE : SDL_DISABLE);
    return gCursorShowCount;
}

HICON LoadIconA(HINSTANCE, LPCSTR name) { return LoadCursorA(nullptr, name ? name : IDC_ARROW); }

BOOL GetLastInputInfo(LASTINPUTINFO* info)
{
    if (!info)
        return FALSE;
    info->dwTime = gLastInputTime;
    return TRUE;
}

UINT RegisterWindowMessageA(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    // Every process must give one name the same number, so the number is a
    // hash of the (case-insensitive) name in the registered-message range.
    uint32_t hash = 2166136261u;
    for (const char* p = name; *p; ++p)
        hash = (hash ^ (uint32_t)std::tolower((unsigned char)*p)) * 16777619u;
    PollInstanceMessages(); // opens this instance's mailbox
    return 0xC000 + hash % 0x3FFF;
}
