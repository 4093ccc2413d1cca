// Internal state of the window area shared by its files: the window objects,
// the posted-message queue, the SDL event translation and the input script.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <string>

#include "win32/WinTypes.h"
#include "win32/WinWindows.h"

struct HWND__
{
    std::string mClassName;
    std::string mTitle;
    DWORD mStyle = 0;
    DWORD mExStyle = 0;
    UINT mClassStyle = 0;
    WNDPROC mWndProc = nullptr;
    LONG_PTR mUserData = 0;
    RECT mRect = {0, 0, 0, 0}; // client area in screen coordinates
    RECT mNormalRect = {0, 0, 0, 0};
    bool mVisible = false;
    bool mEnabled = true;
    bool mMinimized = false;
    bool mNeedsPaint = false;
    bool mDestroyed = false;
    SDL_Window* mSdlWindow = nullptr;
    uint32_t mSdlId = 0;
};

namespace Win32Host
{
// Starts SDL video once (the real driver when there is a display, else the
// dummy one); false when no video driver at all could start.
bool EnsureVideo();

// Every live top-level window in creation order.
const std::deque<HWND>& AllWindows();
bool IsLiveWindow(HWND window);
HWND WindowOfSdlId(uint32_t id);
// The window that SDL input without a window id (and the input script) goes to.
HWND InputTargetWindow();

// The application lost the focus: no window of it is active until it
// gains the focus again.
void ClearActiveWindow();

void PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Turns one SDL event into window messages on the queue.
void TranslateSdlEvent(const SDL_Event& event);
// Moves the input script's events that are due into the translation.
void PumpInputScript(DWORD now);
// Whether one line reads as an input-script event, by the loader's own
// reader (for its tests and fuzz target).
bool ReadsAsInputScriptLine(const std::string& theLine);

// Keyboard state as the translation saw it (event time).
bool KeyIsDown(int virtualKey);
// Keyboard state as of the key messages taken off the queue so far, which
// is what TranslateMessage and the default handling go by (GetKeyState).
bool QueueKeyIsDown(int virtualKey);
void NoteKeyMessageTaken(UINT message, WPARAM key);
void PostToQueueFront(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Last known cursor position in screen coordinates.
POINT CursorScreenPosition();
void SetCursorScreenPosition(POINT point);
// A client pixel of window to the pixel of its SDL window that shows it, as
// the presenter shows the client frame (the reverse of how pointer events
// are read).
void ClientToSdl(HWND window, int& x, int& y);

// Messages that arrive from other instances (HWND_BROADCAST).
void PollInstanceMessages();
// Hands one packet from another running copy to this copy's windows, as
// the poll does (for the fuzz target).
void DeliverInstancePacket(const uint8_t* theData, size_t theSize);
// Removes this copy's socket (the process ends).
void CloseInstanceMailbox();
bool SendBroadcastToOtherInstances(UINT message, WPARAM wParam, LPARAM lParam,
                                   const COPYDATASTRUCT* copyData);

// Virtual-key code of an SDL key, 0 when it has none.
int VirtualKeyOfSdl(SDL_Keycode key, SDL_Scancode scan);
// One Windows-1252 byte for a Unicode code point, or -1.
int Cp1252OfCodePoint(uint32_t codePoint);
uint32_t CodePointOfCp1252(unsigned char byte);
}
