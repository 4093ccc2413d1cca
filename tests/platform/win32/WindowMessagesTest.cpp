// SDL events become the window messages the framework expects: numbers,
// coordinates, key codes, characters and the timer.
#include <gtest/gtest.h>
#include <windows.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../platform/win32/WindowHost.h"

namespace
{
struct Seen
{
    UINT mMessage;
    WPARAM mWParam;
    LPARAM mLParam;
};

std::vector<Seen> gSeen;

LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    gSeen.push_back(Seen{message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

class Window : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            WNDCLASSA plain = {};
            plain.lpfnWndProc = Record;
            plain.lpszClassName = "TestPlain";
            ASSERT_NE(RegisterClassA(&plain), 0);
            WNDCLASSA doubles = plain;
            doubles.style = CS_DBLCLKS;
            doubles.lpszClassName = "TestDoubles";
            ASSERT_NE(RegisterClassA(&doubles), 0);
        }
        mWindow = CreateWindowExA(0, "TestDoubles", "t", WS_POPUP | WS_CAPTION, 100, 50, 320, 200, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(mWindow, nullptr);
        ShowWindow(mWindow, SW_SHOW);
        Drain();
        gSeen.clear();
    }
    void TearDown() override
    {
        for (int vk : {VK_MENU, VK_CONTROL, VK_SHIFT})
            if (Win32Host::KeyIsDown(vk))
                Key(vk == VK_MENU ? SDLK_LALT : vk == VK_CONTROL ? SDLK_LCTRL : SDLK_LSHIFT, false);
        Drain();
        DestroyWindow(mWindow);
        gSeen.clear();
    }

    // Dispatches what is queued now (timers aside) and returns the input messages seen.
    std::vector<Seen> Drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_TIMER || msg.message == WM_PAINT)
            {
                DispatchMessageA(&msg);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        std::vector<Seen> input;
        for (const Seen& seen : gSeen)
            if (seen.mMessage != WM_PAINT && seen.mMessage != WM_TIMER && seen.mMessage != WM_SETCURSOR)
                input.push_back(seen);
        gSeen.clear();
        return input;
    }

    void Key(SDL_Keycode key, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.windowID = Win32Host::SdlWindowOf(mWindow) ? SDL_GetWindowID(Win32Host::SdlWindowOf(mWindow)) : 0;
        Win32Host::TranslateSdlEvent(event);
    }

    void Button(Uint8 button, bool down, int x, int y, Uint8 clicks)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.clicks = clicks;
        event.button.windowID = SDL_GetWindowID(Win32Host::SdlWindowOf(mWindow));
        Win32Host::TranslateSdlEvent(event);
    }

    HWND mWindow = nullptr;
};
} // namespace

TEST_F(Window, MouseButtonsAndDoubleClicks)
{
    struct Case
    {
        Uint8 mButton;
        bool mDown;
        Uint8 mClicks;
        UINT mExpected;
    } cases[] = {
        {SDL_BUTTON_LEFT, true, 1, WM_LBUTTONDOWN},     {SDL_BUTTON_LEFT, false, 1, WM_LBUTTONUP},
        {SDL_BUTTON_LEFT, true, 2, WM_LBUTTONDBLCLK},   {SDL_BUTTON_LEFT, true, 3, WM_LBUTTONDOWN},
        {SDL_BUTTON_RIGHT, true, 2, WM_RBUTTONDBLCLK},  {SDL_BUTTON_RIGHT, false, 2, WM_RBUTTONUP},
        {SDL_BUTTON_MIDDLE, true, 1, WM_MBUTTONDOWN},   {SDL_BUTTON_MIDDLE, false, 1, WM_MBUTTONUP},
    };
    for (const Case& c : cases)
    {
        Button(c.mButton, c.mDown, 17, 23, c.mClicks);
        std::vector<Seen> seen = Drain();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].mMessage, c.mExpected) << (int)c.mButton << " " << (int)c.mClicks;
        EXPECT_EQ(GET_X_LPARAM(seen[0].mLParam), 17);
        EXPECT_EQ(GET_Y_LPARAM(seen[0].mLParam), 23);
    }
}

TEST_F(Window, DoubleClickNeedsTheClassStyle)
{
    HWND plain = CreateWindowExA(0, "TestPlain", "p", WS_POPUP | WS_CAPTION, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr);
    ShowWindow(plain, SW_SHOW);
    Drain();
    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.clicks = 2;
    event.button.windowID = SDL_GetWindowID(Win32Host::SdlWindowOf(plain));
    Win32Host::TranslateSdlEvent(event);
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].mMessage, (UINT)WM_LBUTTONDOWN);
    DestroyWindow(plain);
}

TEST_F(Window, CapturedMouseKeepsNegativeCoordinates)
{
    SetCapture(mWindow);
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = -30;
    event.motion.y = -7;
    event.motion.windowID = SDL_GetWindowID(Win32Host::SdlWindowOf(mWindow));
    Win32Host::TranslateSdlEvent(event);
    ReleaseCapture();
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].mMessage, (UINT)WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(seen[0].mLParam), -30);
    EXPECT_EQ(GET_Y_LPARAM(seen[0].mLParam), -7);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 100 - 30);
    EXPECT_EQ(cursor.y, 50 - 7);
}

TEST_F(Window, WheelNotchesAre120)
{
    for (int notches : {1, -2})
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        event.wheel.windowID = SDL_GetWindowID(Win32Host::SdlWindowOf(mWindow));
        Win32Host::TranslateSdlEvent(event);
        std::vector<Seen> seen = Drain();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].mMessage, (UINT)WM_MOUSEWHEEL);
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen[0].mWParam), notches * 120);
    }
}

TEST_F(Window, KeysFoldModifiersAndMakeSystemKeys)
{
    struct Case
    {
        SDL_Keycode mKey;
        UINT mMessage;
        WPARAM mCode;
    } plainKeys[] = {
        {SDLK_a, WM_KEYDOWN, 'A'},          {SDLK_7, WM_KEYDOWN, '7'},          {SDLK_LSHIFT, WM_KEYDOWN, VK_SHIFT},
        {SDLK_RSHIFT, WM_KEYDOWN, VK_SHIFT}, {SDLK_RCTRL, WM_KEYDOWN, VK_CONTROL}, {SDLK_F10, WM_SYSKEYDOWN, VK_F10},
        {SDLK_ESCAPE, WM_KEYDOWN, VK_ESCAPE}, {SDLK_LEFT, WM_KEYDOWN, VK_LEFT},  {SDLK_KP_5, WM_KEYDOWN, VK_NUMPAD5},
        {SDLK_SEMICOLON, WM_KEYDOWN, VK_OEM_1},
    };
    for (const Case& c : plainKeys)
    {
        Key(c.mKey, true);
        Key(c.mKey, false);
        std::vector<Seen> seen = Drain();
        ASSERT_GE(seen.size(), 2u) << SDL_GetKeyName(c.mKey);
        EXPECT_EQ(seen[0].mMessage, c.mMessage) << SDL_GetKeyName(c.mKey);
        EXPECT_EQ(seen[0].mWParam, c.mCode) << SDL_GetKeyName(c.mKey);
        EXPECT_EQ(seen.back().mMessage, c.mMessage == WM_SYSKEYDOWN ? (UINT)WM_SYSKEYUP : (UINT)WM_KEYUP);
    }

    // Alt held: the Alt key and every key after it are system keys.
    Key(SDLK_RALT, true);
    Key(SDLK_RETURN, true);
    Key(SDLK_RETURN, false);
    Key(SDLK_RALT, false);
    std::vector<Seen> seen = Drain();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].mMessage, (UINT)WM_SYSKEYDOWN);
    EXPECT_EQ(seen[0].mWParam, (WPARAM)VK_MENU);
    EXPECT_EQ(seen[1].mMessage, (UINT)WM_SYSKEYDOWN);
    EXPECT_EQ(seen[1].mWParam, (WPARAM)VK_RETURN);
    EXPECT_TRUE(seen[1].mLParam & (1 << 29));
    EXPECT_EQ(seen[2].mMessage, (UINT)WM_SYSKEYUP);
    EXPECT_EQ(seen[3].mMessage, (UINT)WM_SYSKEYUP);
}

TEST_F(Window, CharactersAreWindows1252Bytes)
{
    struct Case
    {
        const char* mUtf8;
        std::vector<WPARAM> mBytes;
    } cases[] = {
        {"a", {'a'}},
        {"\xC3\xA9", {0xE9}},         // e acute
        {"\xE2\x82\xAC", {0x80}},     // euro sign
        {"\xE2\x80\x9C!", {0x93, '!'}}, // left double quote
        {"\xE4\xB8\xAD", {'?'}},      // no Windows-1252 byte: a question mark, as on Windows
    };
    for (const Case& c : cases)
    {
        SDL_Event event = {};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, c.mUtf8, sizeof(event.text.text) - 1);
        event.text.windowID = SDL_GetWindowID(Win32Host::SdlWindowOf(mWindow));
        Win32Host::TranslateSdlEvent(event);
        std::vector<Seen> seen = Drain();
        std::vector<WPARAM> bytes;
        for (const Seen& s : seen)
        {
            EXPECT_EQ(s.mMessage, (UINT)WM_CHAR);
            bytes.push_back(s.mWParam);
        }
        EXPECT_EQ(bytes, c.mBytes) << c.mUtf8;
    }
}

TEST_F(Window, ControlCharactersComeFromKeys)
{
    struct Case
    {
        std::vector<SDL_Keycode> mHeld;
        SDL_Keycode mKey;
        int mChar;
    } cases[] = {
        {{}, SDLK_BACKSPACE, 8}, {{}, SDLK_TAB, 9}, {{}, SDLK_RETURN, 13}, {{}, SDLK_ESCAPE, 27},
        {{SDLK_LCTRL}, SDLK_a, 1}, {{SDLK_RCTRL}, SDLK_z, 26}, {{}, SDLK_a, -1},
    };
    for (const Case& c : cases)
    {
        for (SDL_Keycode held : c.mHeld)
            Key(held, true);
        Key(c.mKey, true);
        Key(c.mKey, false);
        for (SDL_Keycode held : c.mHeld)
            Key(held, false);
        int got = -1;
        for (const Seen& s : Drain())
            if (s.mMessage == WM_CHAR)
                got = (int)s.mWParam;
        EXPECT_EQ(got, c.mChar) << SDL_GetKeyName(c.mKey);
    }
}

TEST_F(Window, WindowEventsBecomeMessages)
{
    struct Case
    {
        Uint8 mEvent;
        UINT mMessage;
        WPARAM mWParam;
    } cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, WM_SIZE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATEAPP, FALSE},
        {SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATEAPP, TRUE},
        {SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0},
    };
    for (const Case& c : cases)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = c.mEvent;
        event.window.windowID = SDL_GetWindowID(Win32Host::SdlWindowOf(mWindow));
        Win32Host::TranslateSdlEvent(event);
        std::vector<Seen> seen = Drain();
        bool found = false;
        for (const Seen& s : seen)
            if (s.mMessage == c.mMessage && s.mWParam == c.mWParam)
                found = true;
        EXPECT_TRUE(found) << (int)c.mEvent;
        if (c.mMessage == WM_CLOSE)
        {
            EXPECT_FALSE(IsWindow(mWindow)); // the default handling destroys it
        }
    }
    mWindow = nullptr;
}

TEST_F(Window, TimerFiresWhenTheQueueIsEmpty)
{
    Win32Host::SetVirtualClock(true);
    ASSERT_EQ(SetTimer(mWindow, 100, 10, nullptr), 100u);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    Sleep(10);
    PostMessageA(mWindow, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_USER); // posted messages come before the timer
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 100u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    KillTimer(mWindow, 100);
    Sleep(20);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    Win32Host::SetVirtualClock(false);
}

TEST_F(Window, UserDataAndPlacement)
{
    EXPECT_EQ(SetWindowLongPtrA(mWindow, GWL_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(mWindow, GWL_USERDATA), 1234);
    RECT client;
    ASSERT_TRUE(GetClientRect(mWindow, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    POINT origin = {0, 0};
    ClientToScreen(mWindow, &origin);
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 50);
    EXPECT_EQ(WindowFromPoint(POINT{110, 60}), mWindow);
    EXPECT_EQ(WindowFromPoint(POINT{99, 60}), nullptr);
    MoveWindow(mWindow, 5, 6, 320, 200, FALSE);
    WINDOWPLACEMENT placement = {};
    GetWindowPlacement(mWindow, &placement);
    EXPECT_EQ(placement.showCmd, (UINT)SW_SHOWNORMAL);
    EXPECT_EQ(placement.rcNormalPosition.left, 5);
    EXPECT_EQ(placement.rcNormalPosition.top, 6);
}

TEST_F(Window, RegisteredMessagesAgreeAcrossNames)
{
    UINT a = RegisterWindowMessageA("ProductNotify");
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("productnotify"), a);
    EXPECT_NE(RegisterWindowMessageA("OtherNotify"), a);
}

TEST(InputScript, LinesThatReadAndLinesThatDoNot)
{
    struct Case
    {
        const char* mLine;
        bool mReads;
    } cases[] = {
        {"0 move 10 20", true},        {"5 down left 10 20", true}, {"7 click right 1 2", true},
        {"9 wheel -2", true},          {"10 keydown Escape", true}, {"13 text hello world", true},
        {"14 focus 0", true},          {"15 minimize", true},       {"17 close", true},           {"19 hold", true},            {"20 capture map-1", true},
        {"20 capture", false},         {"20 capture ../x", false},
        {"x move 1 1", false},         {"-1 move 1 1", false},      {"5 down left", false},
        {"5 key NoSuchKeyName", false}, {"5 jump 1 2", false},      {"", false},
        {"0 wait 5000 widget=3 screen=doors:0", true}, {"0 wait 5000", false}, {"0 wait 0 widget=3", false},
        {"0 wait x widget=3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Win32Host::ReadsAsInputScriptLine(c.mLine), c.mReads) << c.mLine;
}

TEST(RequireDisplay, WithoutADisplayTheProgramSaysSoAndEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, video not yet started
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            Win32Host::RequireDisplay();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "no display could be opened");
    // the dummy driver asked for by name still runs headless
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            unsetenv("DISPLAY");
            Win32Host::RequireDisplay();
            std::exit(Win32Host::HasVideo() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace
{
LRESULT CALLBACK KeepFourByThree(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZING)
    {
        RECT* rect = (RECT*)lParam;
        rect->right = rect->left + (rect->bottom - rect->top) * 4 / 3;
    }
    return Record(window, message, wParam, lParam);
}
} // namespace

// A frame dragged by the user: the window corrects the rectangle first and
// then takes it; a window without a sizing frame hears nothing.
TEST_F(Window, AUserResizeGoesThroughSizingFirst)
{
    WNDCLASSA sizing = {};
    sizing.lpfnWndProc = KeepFourByThree;
    sizing.lpszClassName = "TestSizing";
    RegisterClassA(&sizing);
    HWND resizable = CreateWindowExA(0, "TestSizing", "t", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 10, 20, 320, 240,
                                     nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(resizable, nullptr);
    Drain();
    for (HWND window : {mWindow, resizable})
    {
        gSeen.clear();
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        event.window.windowID = SDL_GetWindowID(Win32Host::SdlWindowOf(window));
        event.window.data1 = 500;
        event.window.data2 = 300;
        Win32Host::TranslateSdlEvent(event);
        std::vector<UINT> order;
        LPARAM size = 0;
        for (const Seen& s : Drain())
            if (s.mMessage == WM_SIZING || s.mMessage == WM_SIZE)
            {
                order.push_back(s.mMessage);
                if (s.mMessage == WM_SIZE && s.mWParam == SIZE_RESTORED)
                    size = s.mLParam;
            }
        RECT client;
        GetClientRect(window, &client);
        if (window == mWindow)
        {
            EXPECT_TRUE(order.empty());
            EXPECT_EQ(client.right, 320);
            continue;
        }
        EXPECT_EQ(order, (std::vector<UINT>{WM_SIZING, WM_SIZE}));
        EXPECT_EQ(size, MAKELPARAM(400, 300));
        EXPECT_EQ(client.right, 400);
        EXPECT_EQ(client.bottom, 300);
    }
    DestroyWindow(resizable);
}

// A system cursor is loaded once and kept for the process: the same handle
// each time, freed with the process (the sanitized run's leak check at exit
// sees a cache that dropped it).
TEST(SystemCursors, LoadedOnceAndKept)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorA(nullptr, IDC_WAIT), arrow);
    EXPECT_FALSE(DestroyCursor(arrow)) << "a shared cursor is not the caller's to destroy";
}
