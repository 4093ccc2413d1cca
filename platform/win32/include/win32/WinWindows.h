// Windows, window classes, the message queue, timers, painting, focus,
// cursors and system metrics, over SDL2.
// Covers: RegisterClassA, CreateWindowExA, DestroyWindow, ShowWindow,
// MoveWindow, AdjustWindowRect, Get/SetWindowLongPtr (GWL_USERDATA),
// GetClientRect, GetWindowRect, ClientToScreen, ScreenToClient, GetCursorPos,
// SetCursorPos, WindowFromPoint, SetCapture, ReleaseCapture, GetCapture,
// SetFocus, GetFocus, SetForegroundWindow, GetForegroundWindow,
// GetActiveWindow, SetActiveWindow, EnableWindow, IsWindowEnabled, IsIconic,
// IsWindowVisible, IsWindow, GetWindowPlacement, BeginPaint, EndPaint,
// InvalidateRect, UpdateWindow, DefWindowProcA, GetSystemMetrics,
// SystemParametersInfoA (work area, screen-saver queries), PeekMessageA,
// GetMessageA, TranslateMessage, DispatchMessageA, PostMessageA,
// SendMessageA (registered messages also to another process's window
// number), PostQuitMessage, RegisterWindowMessageA, SetTimer, KillTimer,
// LoadCursorA, CreateCursor, DestroyCursor, SetCursor, ShowCursor,
// LoadIconA, GetLastInputInfo, ChangeDisplaySettingsA, EnumDisplaySettingsA,
// EnumWindows; a WS_THICKFRAME window is resizable, and a frame the user
// drags arrives as WM_SIZING (bottom-right edge) and then WM_SIZE.
// Leaves out: child windows, menus, window regions, non-client painting,
// hooks, dialogs, and every message the SDL event stream cannot produce.
#pragma once

#include "win32/WinKeys.h"
#include "win32/WinTypes.h"

// --- messages ---
#define WM_NULL 0x0
#define WM_CREATE 0x1
#define WM_DESTROY 0x2
#define WM_MOVE 0x3
#define WM_SIZE 0x5
#define WM_ACTIVATE 0x6
#define WM_SETFOCUS 0x7
#define WM_KILLFOCUS 0x8
#define WM_ENABLE 0xA
#define WM_PAINT 0xF
#define WM_CLOSE 0x10
#define WM_QUERYENDSESSION 0x11
#define WM_QUIT 0x12
#define WM_QUERYOPEN 0x13
#define WM_ERASEBKGND 0x14
#define WM_SYSCOLORCHANGE 0x15
#define WM_ENDSESSION 0x16
#define WM_SHOWWINDOW 0x18
#define WM_ACTIVATEAPP 0x1C
#define WM_SETCURSOR 0x20
#define WM_COPYDATA 0x4A
#define WM_DISPLAYCHANGE 0x7E
#define WM_NCACTIVATE 0x86
#define WM_NCLBUTTONDOWN 0xA1
#define WM_KEYFIRST 0x100
#define WM_KEYDOWN 0x100
#define WM_KEYUP 0x101
#define WM_CHAR 0x102
#define WM_SYSKEYDOWN 0x104
#define WM_SYSKEYUP 0x105
#define WM_SYSCHAR 0x106
#define WM_KEYLAST 0x109
#define WM_SYSCOMMAND 0x112
#define WM_TIMER 0x113
#define WM_MOUSEFIRST 0x200
#define WM_MOUSEMOVE 0x200
#define WM_LBUTTONDOWN 0x201
#define WM_LBUTTONUP 0x202
#define WM_LBUTTONDBLCLK 0x203
#define WM_RBUTTONDOWN 0x204
#define WM_RBUTTONUP 0x205
#define WM_RBUTTONDBLCLK 0x206
#define WM_MBUTTONDOWN 0x207
#define WM_MBUTTONUP 0x208
#define WM_MBUTTONDBLCLK 0x209
#define WM_MOUSEWHEEL 0x20A
#define WM_MOUSELAST 0x20E
#define WM_SIZING 0x214
#define WM_POWERBROADCAST 0x218
#define WM_USER 0x400
#define WM_APP 0x8000

#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

#define WA_INACTIVE 0
#define WA_ACTIVE 1

#define PBT_APMQUERYSUSPEND 0x0
#define PBT_APMQUERYSTANDBY 0x1
#define BROADCAST_QUERY_DENY 0x424D5144

#define PM_NOREMOVE 0x0
#define PM_REMOVE 0x1

#define MK_LBUTTON 0x1
#define MK_RBUTTON 0x2
#define MK_SHIFT 0x4
#define MK_CONTROL 0x8
#define MK_MBUTTON 0x10

#define HTCLIENT 1

#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(w) ((short)HIWORD(w))

// --- window styles ---
#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_CLIPCHILDREN 0x2000000
#define WS_CAPTION 0xC00000
#define WS_BORDER 0x800000
#define WS_DLGFRAME 0x400000
#define WS_SYSMENU 0x80000
#define WS_MINIMIZEBOX 0x20000
#define WS_MAXIMIZEBOX 0x10000
#define WS_POPUPWINDOW 0x80880000
#define WS_THICKFRAME 0x40000
#define WS_SIZEBOX WS_THICKFRAME
#define WS_EX_TOPMOST 0x8
#define WS_EX_CLIENTEDGE 0x200

#define CS_DBLCLKS 0x8

#define GWL_USERDATA (-21)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8
#define GWLP_USERDATA (-21)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

#define HWND_BROADCAST ((HWND)(uintptr_t)0xFFFF)

// --- metrics and system parameters ---
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_TABLETPC 86

#define SPI_GETSCREENSAVETIMEOUT 0xE
#define SPI_GETSCREENSAVEACTIVE 0x10
#define SPI_GETWORKAREA 0x30
#define SPI_SCREENSAVERRUNNING 0x61
#define SPI_GETSCREENSAVERRUNNING 0x72

// --- cursors and icons ---
#define MAKEINTRESOURCEA(i) ((LPSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct WNDCLASSA
{
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct PAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

struct WINDOWPLACEMENT
{
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

struct COPYDATASTRUCT
{
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};

struct LASTINPUTINFO
{
    UINT cbSize;
    DWORD dwTime;
};

ATOM RegisterClassA(const WNDCLASSA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
BOOL SetWindowTextA(HWND window, LPCSTR text);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
HWND WindowFromPoint(POINT point);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND window);
HWND GetFocus();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL IsIconic(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND window);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int GetSystemMetrics(int index);

// Desktop display modes. A mode set with CDS_FULLSCREEN is the program's own:
// the screen metrics report it and full-screen windows cover it, while the
// real desktop is left alone; every window hears WM_DISPLAYCHANGE. Only
// sizes SDL lists for the first display are accepted. A null mode restores
// the desktop's own.
#define DM_BITSPERPEL 0x40000
#define DM_PELSWIDTH 0x80000
#define DM_PELSHEIGHT 0x100000
#define CDS_FULLSCREEN 0x4
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)
struct DEVMODEA
{
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
BOOL EnumDisplaySettingsA(LPCSTR device, DWORD modeNumber, DEVMODEA* mode);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND window, LPARAM lParam);
// The top-level windows, newest first, until the callback returns FALSE.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);

BOOL PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
UINT RegisterWindowMessageA(LPCSTR name);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height,
                     const void* andPlane, const void* xorPlane);
BOOL DestroyCursor(HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);

BOOL GetLastInputInfo(LASTINPUTINFO* info);

#define RegisterClass RegisterClassA
#define CreateWindowEx CreateWindowExA
#define DefWindowProc DefWindowProcA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define PostMessage PostMessageA
#define SendMessage SendMessageA
#define RegisterWindowMessage RegisterWindowMessageA
#define LoadCursor LoadCursorA
#define LoadIcon LoadIconA
#define SystemParametersInfo SystemParametersInfoA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define SetWindowText SetWindowTextA

struct SDL_Window;

namespace Win32Host
{
// The SDL window behind a window handle, or null (invisible windows have
// none, and none exist when SDL video could not start). The display
// device presents into it.
SDL_Window* SdlWindowOf(HWND window);
// True when windows are real SDL windows on a display (not SDL's dummy
// driver and not without video).
bool HasVisibleDisplay();
// Whether SDL video could be started at all (real or dummy driver).
bool HasVideo();
// For a program that is nothing without a screen, called before its first
// window: when no display can be opened and SDL_VIDEODRIVER asked for none,
// it says so in one line on stderr and ends the program with exit code 1,
// where others fall back to running headless.
void RequireDisplay();
}
