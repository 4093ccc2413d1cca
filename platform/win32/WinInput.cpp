// SDL events turned into window messages with Windows' numbers, and the
// input script (QUOBBLE_INPUT_SCRIPT) that feeds timed SDL-shaped events into
// the same translation, so scripted input takes the user's whole path. A
// script may wait for a line of the game's state log before going on.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <time.h>

#include "WindowHost.h"
#include "XWindowLoss.h"
#include "win32/HostFrameFit.h"
#include "win32/HostInputScript.h"
#include "win32/HostSwitches.h"
#include "win32/HostWindowSwitches.h"
#include "win32/WinTime.h"

namespace
{
bool gKeyDown[256];
bool gQueueKeyDown[256];
POINT gCursor = {0, 0};

const int VK_SHIFT_ = 0x10, VK_CONTROL_ = 0x11, VK_MENU_ = 0x12, VK_F10_ = 0x79;

struct ScriptEvent
{
    DWORD mTime;
    SDL_Event mEvent;
    // Lines after a wait form the next block, timed from the wait's match.
    int mBlock;
};

std::vector<ScriptEvent> gScript;
size_t gScriptNext = 0;
bool gScriptLoaded = false;
// Bytes of the script file read so far: a hold waits for lines appended
// after them.
std::streamoff gScriptRead = 0;
int gScriptLines = 0;
// A "hold" line's event: the script stops there until lines are appended.
const Uint32 kHoldEvent = SDL_USEREVENT;
// A "capture" line's event; its names are kept in order in gCaptureNames.
const Uint32 kCaptureEvent = SDL_USEREVENT + 1;
std::vector<std::string> gCaptureNames;
std::string gCaptureDue;
// Real seconds a hold waits for more lines before the script goes on.
const int kHoldSeconds = 60;
// A "wait" line's event; its words and limits are kept in gWaits.
const Uint32 kWaitEvent = SDL_USEREVENT + 2;
struct ScriptWait
{
    std::vector<std::string> mWords;
    DWORD mLimit;
};
std::vector<ScriptWait> gWaits;
int gScriptBlock = 0;
// The wait in force (an index into gWaits), -1 for none.
int gWaiting = -1;
bool gScriptClockStarted = false;
DWORD gScriptStart = 0;

// Client size against the SDL window's size: a full-screen window shows a
// client area of the program's size scaled over the display with its aspect
// kept, as the presenter draws it. False when the two are the same (or
// unknown) and pixels pass unchanged.
bool ClientAndSdlSizes(HWND window, int& cw, int& ch, int& w, int& h)
{
    if (!window || !window->mSdlWindow)
        return false;
    w = h = 0;
    SDL_GetWindowSize(window->mSdlWindow, &w, &h);
    cw = window->mRect.right - window->mRect.left;
    ch = window->mRect.bottom - window->mRect.top;
    return w > 0 && h > 0 && cw > 0 && ch > 0 && (w != cw || h != ch);
}

void SdlToClient(HWND window, int& x, int& y)
{
    int cw, ch, w, h;
    if (!ClientAndSdlSizes(window, cw, ch, w, h))
        return;
    POINT client = Win32Host::OutputToFramePixel(POINT{x, y}, cw, ch, w, h);
    x = client.x;
    y = client.y;
}

HWND TargetOf(uint32_t windowId)
{
    HWND window = Win32Host::WindowOfSdlId(windowId);
    return window ? window : Win32Host::InputTargetWindow();
}

WPARAM MouseKeyState()
{
    WPARAM keys = 0;
    if (gKeyDown[0x01])
        keys |= MK_LBUTTON;
    if (gKeyDown[0x02])
        keys |= MK_RBUTTON;
    if (gKeyDown[0x04])
        keys |= MK_MBUTTON;
    if (gKeyDown[VK_SHIFT_])
        keys |= MK_SHIFT;
    if (gKeyDown[VK_CONTROL_])
        keys |= MK_CONTROL;
    return keys;
}

LPARAM ClientLParam(int x, int y) { return MAKELPARAM((WORD)(short)x, (WORD)(short)y); }

void TranslateMouseButton(const SDL_MouseButtonEvent& button, bool down)
{
    HWND window = TargetOf(button.windowID);
    if (!window)
        return;
    int x = button.x, y = button.y;
    SdlToClient(window, x, y);
    Win32Host::SetCursorScreenPosition(POINT{window->mRect.left + x, window->mRect.top + y});
    UINT message;
    int vk;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; vk = 1; break;
    case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; vk = 2; break;
    case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; vk = 4; break;
    default: return;
    }
    // A second click in quick succession is a double-click for classes that
    // ask for it; a third starts over, as on Windows.
    if (down && (window->mClassStyle & CS_DBLCLKS) && button.clicks >= 2 && button.clicks % 2 == 0)
        message += 2;
    gKeyDown[vk] = down;
    Win32Host::PostToQueue(window, message, MouseKeyState(), ClientLParam(x, y));
}

void TranslateKey(const SDL_KeyboardEvent& key, bool down)
{
    HWND window = TargetOf(key.windowID);
    int vk = Win32Host::VirtualKeyOfSdl(key.keysym.sym, key.keysym.scancode);
    if (vk == 0)
        return;
    bool wasDown = gKeyDown[vk];
    gKeyDown[vk] = down;
    const bool alt = gKeyDown[VK_MENU_];
    const bool ctrl = gKeyDown[VK_CONTROL_];
    // Alt (without Ctrl) and F10 make system keys; the Alt key's own
    // release is one too.
    bool system = vk == VK_F10_ || (alt && !ctrl) || (vk == VK_MENU_ && !down && !ctrl);
    LPARAM lParam = 1 | ((LPARAM)(key.keysym.scancode & 0xFF) << 16);
    if (alt)
        lParam |= (LPARAM)1 << 29;
    if (down && wasDown)
        lParam |= (LPARAM)1 << 30;
    if (!down)
        lParam |= (LPARAM)3 << 30;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    if (window)
        Win32Host::PostToQueue(window, message, (WPARAM)vk, (LPARAM)(int32_t)lParam);
}

void TranslateText(const SDL_TextInputEvent& text)
{
    HWND window = TargetOf(text.windowID);
    if (!window)
        return;
    const unsigned char* p = (const unsigned char*)text.text;
    while (*p)
    {
        uint32_t cp;
        int extra;
        if (*p < 0x80)
        {
            cp = *p;
            extra = 0;
        }
        else if ((*p & 0xE0) == 0xC0)
        {
            cp = *p & 0x1F;
            extra = 1;
        }
        else if ((*p & 0xF0) == 0xE0)
        {
            cp = *p & 0x0F;
            extra = 2;
        }
        else
        {
            cp = *p & 0x07;
            extra = 3;
        }
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
            cp = (cp << 6) | (*p & 0x3F);
        // A letter outside the window's code page arrives as '?', as on
        // Windows, so the program sees that something was typed.
        int byte = Win32Host::Cp1252OfCodePoint(cp);
        if (byte < 0)
            byte = '?';
        if (byte >= 0x20)
            Win32Host::PostToQueue(window, WM_CHAR, (WPARAM)byte, 1);
    }
}

// The user dragged the window's frame to theWidth x theHeight: the window
// may correct the rectangle (WM_SIZING) before it takes the new size.
void SizedByUser(HWND window, int theWidth, int theHeight)
{
    // the program's own MoveWindow comes back at the size it already has
    if (theWidth == window->mRect.right - window->mRect.left && theHeight == window->mRect.bottom - window->mRect.top)
        return;
    RECT rect = {window->mRect.left, window->mRect.top, window->mRect.left + theWidth,
                 window->mRect.top + theHeight};
    SendMessageA(window, WM_SIZING, WMSZ_BOTTOMRIGHT, (LPARAM)&rect);
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return;
    window->mRect = rect;
    window->mNormalRect = rect;
    window->mNeedsPaint = true;
    // a corrected size comes back as one more event, which then changes nothing
    if ((width != theWidth || height != theHeight) && window->mSdlWindow)
        SDL_SetWindowSize(window->mSdlWindow, width, height);
    Win32Host::PostToQueue(window, WM_SIZE, SIZE_RESTORED, ClientLParam(width, height));
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    HWND window = Win32Host::WindowOfSdlId(event.windowID);
    if (!window)
        return;
    switch (event.event)
    {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN: window->mNeedsPaint = true; break;
    case SDL_WINDOWEVENT_MOVED:
        if (!(window->mExStyle & WS_EX_TOPMOST))
        {
            int w = window->mRect.right - window->mRect.left;
            int h = window->mRect.bottom - window->mRect.top;
            window->mRect = {event.data1, event.data2, event.data1 + w, event.data2 + h};
            window->mNormalRect = window->mRect;
            Win32Host::PostToQueue(window, WM_MOVE, 0, ClientLParam(event.data1, event.data2));
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!window->mMinimized)
        {
            window->mMinimized = true;
            Win32Host::PostToQueue(window, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (window->mMinimized)
        {
            window->mMinimized = false;
            window->mNeedsPaint = true;
            Win32Host::PostToQueue(window, WM_SIZE, SIZE_RESTORED,
                                   ClientLParam(window->mRect.right - window->mRect.left,
                                                window->mRect.bottom - window->mRect.top));
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if ((window->mStyle & WS_THICKFRAME) && !window->mMinimized)
            SizedByUser(window, event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED: Win32Host::PostToQueue(window, WM_SIZE, SIZE_MAXIMIZED, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (GetActiveWindow() != window)
            SetActiveWindow(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (GetActiveWindow() == window)
        {
            Win32Host::PostToQueue(window, WM_ACTIVATEAPP, FALSE, 0);
            Win32Host::ClearActiveWindow();
        }
        break;
    case SDL_WINDOWEVENT_CLOSE: Win32Host::PostToQueue(window, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

bool ParseButton(const std::string& name, Uint8& button)
{
    if (name == "left")
        button = SDL_BUTTON_LEFT;
    else if (name == "right")
        button = SDL_BUTTON_RIGHT;
    else if (name == "middle")
        button = SDL_BUTTON_MIDDLE;
    else
        return false;
    return true;
}

SDL_Event MakeButtonEvent(Uint32 type, Uint8 button, int x, int y, Uint8 clicks)
{
    SDL_Event event = {};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MakeKeyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

// One script line: "<ms> <event> <arguments>". Returns false on a line it
// cannot read (reported once on stderr, the line is skipped).
bool ParseScriptLine(const std::string& line, std::vector<ScriptEvent>& out)
{
    std::istringstream in(line);
    long time;
    std::string verb;
    if (!(in >> time >> verb) || time < 0)
        return false;
    DWORD t = (DWORD)time;
    auto add = [&](const SDL_Event& event) { out.push_back(ScriptEvent{t, event, 0}); };
    if (verb == "move")
    {
        int x, y;
        if (!(in >> x >> y))
            return false;
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        add(event);
    }
    else if (verb == "down" || verb == "up" || verb == "click" || verb == "dblclick")
    {
        std::string name;
        int x, y;
        Uint8 button;
        if (!(in >> name >> x >> y) || !ParseButton(name, button))
            return false;
        SDL_Event move = {};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        move.motion.y = y;
        add(move);
        if (verb == "down")
            add(MakeButtonEvent(SDL_MOUSEBUTTONDOWN, button, x, y, 1));
        else if (verb == "up")
            add(MakeButtonEvent(SDL_MOUSEBUTTONUP, button, x, y, 1));
        else
        {
            add(MakeButtonEvent(SDL_MOUSEBUTTONDOWN, button, x, y, 1));
            add(MakeButtonEvent(SDL_MOUSEBUTTONUP, button, x, y, 1));
            if (verb == "dblclick")
            {
                add(MakeButtonEvent(SDL_MOUSEBUTTONDOWN, button, x, y, 2));
                add(MakeButtonEvent(SDL_MOUSEBUTTONUP, button, x, y, 2));
            }
        }
    }
    else if (verb == "wheel")
    {
        int notches;
        if (!(in >> notches))
            return false;
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        add(event);
    }
    else if (verb == "keydown" || verb == "keyup" || verb == "key")
    {
        std::string name;
        std::getline(in >> std::ws, name);
        SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        if (key == SDLK_UNKNOWN)
            return false;
        if (verb != "keyup")
            add(MakeKeyEvent(SDL_KEYDOWN, key));
        if (verb == "key" && name.size() == 1 && name[0] >= 0x20 && name[0] < 0x7F)
        {
            SDL_Event text = {};
            text.type = SDL_TEXTINPUT;
            text.text.text[0] = (char)std::tolower((unsigned char)name[0]);
            add(text);
        }
        if (verb != "keydown")
            add(MakeKeyEvent(SDL_KEYUP, key));
    }
    else if (verb == "text")
    {
        std::string text;
        std::getline(in >> std::ws, text);
        if (text.empty() || text.size() >= sizeof(SDL_TextInputEvent::text))
            return false;
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        std::memcpy(event.text.text, text.data(), text.size());
        add(event);
    }
    else if (verb == "capture")
    {
        std::string name;
        if (!(in >> name) || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_") != std::string::npos)
            return false;
        SDL_Event event = {};
        event.type = kCaptureEvent;
        event.user.code = (Sint32)gCaptureNames.size();
        gCaptureNames.push_back(name);
        add(event);
    }
    else if (verb == "wait")
    {
        long limit;
        ScriptWait wait;
        std::string word;
        if (!(in >> limit) || limit <= 0)
            return false;
        while (in >> word)
            wait.mWords.push_back(word);
        if (wait.mWords.empty())
            return false;
        wait.mLimit = (DWORD)limit;
        SDL_Event event = {};
        event.type = kWaitEvent;
        event.user.code = (Sint32)gWaits.size();
        gWaits.push_back(wait);
        add(event);
    }
    else if (verb == "hold")
    {
        SDL_Event event = {};
        event.type = kHoldEvent;
        add(event);
    }
    else if (verb == "focus" || verb == "minimize" || verb == "restore" || verb == "close")
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        if (verb == "focus")
        {
            int on;
            if (!(in >> on))
                return false;
            event.window.event = on ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        }
        else if (verb == "minimize")
            event.window.event = SDL_WINDOWEVENT_MINIMIZED;
        else if (verb == "restore")
            event.window.event = SDL_WINDOWEVENT_RESTORED;
        else
            event.window.event = SDL_WINDOWEVENT_CLOSE;
        add(event);
    }
    else
        return false;
    return true;
}

// Reads the script's complete lines from where the last read stopped.
// Returns whether any were read.
bool ReadScriptLines()
{
    const char* path = Win32Host::SwitchValue(Win32Host::kSwitchInputScript);
    if (!path || !*path)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        if (gScriptRead == 0)
            std::fprintf(stderr, "input script %s: cannot be opened\n", path);
        return false;
    }
    file.seekg(gScriptRead);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t end = text.rfind('\n');
    if (end == std::string::npos)
        return false;
    gScriptRead += (std::streamoff)end + 1;
    std::istringstream lines(text.substr(0, end + 1));
    std::string line;
    size_t first = gScript.size();
    while (std::getline(lines, line))
    {
        ++gScriptLines;
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#')
            continue;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t added = gScript.size();
        if (!ParseScriptLine(line, gScript))
            std::fprintf(stderr, "input script %s:%d: cannot read \"%s\"\n", path, gScriptLines, line.c_str());
        for (size_t i = added; i < gScript.size(); ++i)
            gScript[i].mBlock = gScriptBlock;
        if (gScript.size() > added && gScript.back().mEvent.type == kWaitEvent)
            ++gScriptBlock;
    }
    // Lines appended after a hold are sorted among the events not yet fed;
    // a wait ends its block.
    std::stable_sort(gScript.begin() + (std::ptrdiff_t)std::min(gScriptNext, first), gScript.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) {
                         bool aWaits = a.mEvent.type == kWaitEvent, bWaits = b.mEvent.type == kWaitEvent;
                         if (a.mBlock != b.mBlock)
                             return a.mBlock < b.mBlock;
                         return aWaits != bWaits ? bWaits : a.mTime < b.mTime;
                     });
    return true;
}

void LoadScript()
{
    gScriptLoaded = true;
    ReadScriptLines();
}

// A hold: says so on stderr and waits, in real time, until lines are
// appended to the script (the one driving it reads the program's state in
// the meantime), for at most kHoldSeconds.
void HoldScript(DWORD at)
{
    // What the program wrote so far is in its files when the driver reads
    // them.
    std::fflush(nullptr);
    std::fprintf(stderr, "input script: held at %lu\n", (unsigned long)at);
    for (int waited = 0; waited < kHoldSeconds * 1000; waited += 2)
    {
        if (ReadScriptLines())
            return;
        struct timespec pause = {0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    std::fprintf(stderr, "input script: nothing appended after the hold at %lu\n", (unsigned long)at);
}
// Every word stands in the line as a whole word.
bool HoldsWords(const char* theLine, const std::vector<std::string>& theWords)
{
    std::istringstream in(theLine);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    for (const std::string& wanted : theWords)
        if (std::find(words.begin(), words.end(), wanted) == words.end())
            return false;
    return true;
}

} // namespace

namespace Win32Host
{
bool KeyIsDown(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && gKeyDown[virtualKey]; }

bool QueueKeyIsDown(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && gQueueKeyDown[virtualKey]; }

void NoteKeyMessageTaken(UINT message, WPARAM key)
{
    if (key >= 256)
        return;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        gQueueKeyDown[key] = true;
    else if (message == WM_KEYUP || message == WM_SYSKEYUP)
        gQueueKeyDown[key] = false;
}

POINT CursorScreenPosition() { return gCursor; }

void ClientToSdl(HWND window, int& x, int& y)
{
    int cw, ch, w, h;
    if (!ClientAndSdlSizes(window, cw, ch, w, h))
        return;
    POINT shown = FrameToOutputPixel(POINT{x, y}, cw, ch, w, h);
    x = shown.x;
    y = shown.y;
}

void SetCursorScreenPosition(POINT point) { gCursor = point; }

void TranslateSdlEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
    {
        HWND window = TargetOf(event.motion.windowID);
        if (!window)
            return;
        int x = event.motion.x, y = event.motion.y;
        SdlToClient(window, x, y);
        SetCursorScreenPosition(POINT{window->mRect.left + x, window->mRect.top + y});
        // Windows asks the window under the mouse for its cursor first.
        SendMessageA(window, WM_SETCURSOR, (WPARAM)window, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        PostToQueue(window, WM_MOUSEMOVE, MouseKeyState(), ClientLParam(x, y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN: TranslateMouseButton(event.button, true); break;
    case SDL_MOUSEBUTTONUP: TranslateMouseButton(event.button, false); break;
    case SDL_MOUSEWHEEL:
    {
        HWND window = TargetOf(event.wheel.windowID);
        if (!window)
            return;
        int delta = event.wheel.y * WHEEL_DELTA;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            delta = -delta;
        PostToQueue(window, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyState(), (WORD)(short)delta),
                    ClientLParam(gCursor.x, gCursor.y));
        break;
    }
    case SDL_KEYDOWN: TranslateKey(event.key, true); break;
    case SDL_KEYUP: TranslateKey(event.key, false); break;
    case SDL_TEXTINPUT: TranslateText(event.text); break;
    case SDL_WINDOWEVENT:
    {
        SDL_WindowEvent windowEvent = event.window;
        if (windowEvent.windowID == 0)
        {
            HWND target = InputTargetWindow();
            if (!target)
                return;
            if (!target->mSdlWindow)
            {
                // No SDL window to address: apply the event to the target directly.
                if (windowEvent.event == SDL_WINDOWEVENT_CLOSE)
                    PostToQueue(target, WM_CLOSE, 0, 0);
                else if (windowEvent.event == SDL_WINDOWEVENT_MINIMIZED && !target->mMinimized)
                {
                    target->mMinimized = true;
                    PostToQueue(target, WM_SIZE, SIZE_MINIMIZED, 0);
                }
                else if (windowEvent.event == SDL_WINDOWEVENT_RESTORED && target->mMinimized)
                {
                    target->mMinimized = false;
                    PostToQueue(target, WM_SIZE, SIZE_RESTORED, 0);
                }
                else if (windowEvent.event == SDL_WINDOWEVENT_FOCUS_GAINED && !GetActiveWindow())
                    SetActiveWindow(target);
                else if (windowEvent.event == SDL_WINDOWEVENT_FOCUS_LOST && GetActiveWindow())
                {
                    PostToQueue(target, WM_ACTIVATEAPP, FALSE, 0);
                    ClearActiveWindow();
                }
                return;
            }
            windowEvent.windowID = target->mSdlId;
        }
        TranslateWindowEvent(windowEvent);
        break;
    }
    case SDL_DISPLAYEVENT:
        if (HWND window = InputTargetWindow())
            PostToQueue(window, WM_DISPLAYCHANGE, 32, 0);
        break;
    case SDL_QUIT:
        if (HWND window = InputTargetWindow())
            PostToQueue(window, WM_CLOSE, 0, 0);
        break;
    case SDL_SYSWMEVENT:
        if (HWND window = WindowOfSdlId(DestroyedXWindow(event)))
            PostToQueue(window, WM_CLOSE, 0, 0);
        break;
    default: break;
    }
}

void NoteStateLine(const char* theLine)
{
    if (gWaiting < 0 || theLine == nullptr || !HoldsWords(theLine, gWaits[(size_t)gWaiting].mWords))
        return;
    // The next block's times count from the next pump.
    gWaiting = -1;
    gScriptClockStarted = false;
}

std::string TakeScriptCapture()
{
    std::string name;
    name.swap(gCaptureDue);
    return name;
}

bool ReadsAsInputScriptLine(const std::string& theLine)
{
    std::vector<ScriptEvent> events;
    size_t names = gCaptureNames.size();
    size_t waits = gWaits.size();
    bool reads = ParseScriptLine(theLine, events);
    gCaptureNames.resize(names);
    gWaits.resize(waits);
    return reads;
}

void PumpInputScript(DWORD now)
{
    if (!gScriptLoaded)
        LoadScript();
    if (gScriptNext >= gScript.size())
        return;
    if (!gScriptClockStarted)
    {
        gScriptClockStarted = true;
        gScriptStart = now;
    }
    if (gWaiting >= 0)
    {
        const ScriptWait& wait = gWaits[(size_t)gWaiting];
        if (now - gScriptStart < wait.mLimit)
            return;
        // The awaited state never came: the run ends rather than hang.
        std::string words;
        for (const std::string& word : wait.mWords)
            words += (words.empty() ? "" : " ") + word;
        std::fprintf(stderr, "input script: no state line with \"%s\" within %lu ms; closing\n", words.c_str(),
                     (unsigned long)wait.mLimit);
        gWaiting = -1;
        gScriptNext = gScript.size();
        SDL_Event close = {};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        TranslateSdlEvent(close);
        return;
    }
    while (gScriptNext < gScript.size() && now - gScriptStart >= gScript[gScriptNext].mTime)
    {
        SDL_Event event = gScript[gScriptNext++].mEvent;
        if (event.type == kWaitEvent)
        {
            // The limit counts from the moment the wait begins.
            gWaiting = event.user.code;
            gScriptStart = now;
            return;
        }
        if (event.type == kHoldEvent)
        {
            HoldScript(gScript[gScriptNext - 1].mTime);
            continue;
        }
        if (event.type == kCaptureEvent)
        {
            gCaptureDue = gCaptureNames[(size_t)event.user.code];
            continue;
        }
        HWND window = InputTargetWindow();
        // Script coordinates are client pixels of the window input goes to.
        if (window)
        {
            if (event.type == SDL_MOUSEMOTION)
            {
                event.motion.windowID = window->mSdlId;
                Win32Host::ClientToSdl(window, event.motion.x, event.motion.y);
            }
            else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
            {
                event.button.windowID = window->mSdlId;
                Win32Host::ClientToSdl(window, event.button.x, event.button.y);
            }
        }
        TranslateSdlEvent(event);
    }
}

int VirtualKeyOfSdl(SDL_Keycode key, SDL_Scancode scan)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 0x70 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 0x61 + (key - SDLK_KP_1);
    switch (key)
    {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: break;
    }
    (void)scan;
    return 0;
}

namespace
{
// Code points of Windows-1252 bytes 0x80..0x9F (0 = unassigned).
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}

int Cp1252OfCodePoint(uint32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return (int)codePoint;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] && kCp1252High[i] == codePoint)
            return 0x80 + i;
    return -1;
}

uint32_t CodePointOfCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kCp1252High[byte - 0x80] ? kCp1252High[byte - 0x80] : byte;
    return byte;
}
} // namespace Win32Host
