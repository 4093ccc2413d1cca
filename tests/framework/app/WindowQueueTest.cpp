// The window procedure's queue and the handling of queued input.
#include "AppFixture.h"

#include <climits>

#include "framework/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"

namespace
{
class InputWidget : public Vesk::Widget
{
public:
    std::vector<int> mWheel;
    std::vector<int> mDowns;
    std::string mChars;
    void MouseWheel(int theDelta) override { mWheel.push_back(theDelta); }
    void MouseDown(int, int, int theClickCount) override { mDowns.push_back(theClickCount); }
    void KeyChar(char theChar) override { mChars += theChar; }
};

class ModeRecorder : public TestBaseApp
{
public:
    std::vector<bool> mModeRequests;
    void SetScreenMode(bool wantWindowed, bool, bool) override { mModeRequests.push_back(wantWindowed); }
};

class WindowQueue : public AppEnvironment
{
protected:
    void SetUp() override
    {
        AppEnvironment::SetUp();
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            WNDCLASSA windowClass = {};
            windowClass.style = CS_DBLCLKS;
            windowClass.lpfnWndProc = &Vesk::VeskAppBase::MainWindowProc;
            windowClass.lpszClassName = "QueueTestWindow";
            RegisterClassA(&windowClass);
        }
    }
    HWND MakeWindow(Vesk::VeskAppBase& theApp)
    {
        HWND window = CreateWindowExA(0, "QueueTestWindow", "q", WS_POPUP | WS_CAPTION, 0, 0, 200, 100,
                                      nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtrA(window, GWL_USERDATA, (LONG_PTR)&theApp);
        theApp.mHWnd = window;
        return window;
    }
    std::vector<UINT> Queued(const Vesk::VeskAppBase& theApp)
    {
        std::vector<UINT> messages;
        for (const Vesk::QueuedMessage& m : theApp.mMessageQueue)
            messages.push_back(m.mMessage);
        return messages;
    }
};
} // namespace

TEST_F(WindowQueue, RepeatsAreDroppedAndNothingFollowsAClose)
{
    TestBaseApp app;
    HWND window = MakeWindow(app);
    for (UINT message : {WM_TIMER, WM_TIMER, WM_DISPLAYCHANGE, WM_MOUSEMOVE, WM_SYSCOLORCHANGE,
                         WM_DISPLAYCHANGE, WM_TIMER, WM_CLOSE, WM_KEYDOWN, WM_TIMER})
        SendMessageA(window, message, 0, 0);
    EXPECT_EQ(Queued(app), (std::vector<UINT>{WM_TIMER, WM_DISPLAYCHANGE, WM_MOUSEMOVE, WM_TIMER, WM_CLOSE}));
    EXPECT_TRUE(IsWindow(window)); // a close is queued, not carried out

    while (app.HandleQueuedMessages())
    {
    }
    EXPECT_TRUE(app.mShutdown);
    EXPECT_TRUE(app.mClosedByUser);
    SetWindowLongPtrA(window, GWL_USERDATA, 0);
    DestroyWindow(window);
}

TEST_F(WindowQueue, AltKeysAreSwallowedButAltF4Closes)
{
    TestBaseApp app;
    HWND window = MakeWindow(app);
    EXPECT_EQ(SendMessageA(window, WM_SYSKEYDOWN, 'X', 1 << 29), 0);
    EXPECT_EQ(Queued(app), (std::vector<UINT>{WM_SYSKEYDOWN}));
    app.mMessageQueue.clear();

    // Alt+F4 reaches the default handling, which asks the window to close.
    MSG msg = {};
    PostMessageA(window, WM_SYSKEYDOWN, VK_MENU, 1 << 29);
    PostMessageA(window, WM_SYSKEYDOWN, VK_F4, 1 << 29);
    PostMessageA(window, WM_SYSKEYUP, VK_MENU, 0);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_EQ(Queued(app), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_CLOSE}));
    SetWindowLongPtrA(window, GWL_USERDATA, 0);
    DestroyWindow(window);
}

TEST_F(WindowQueue, WheelNotchesAndClicksReachTheWidgets)
{
    TestBaseApp app;
    HWND window = MakeWindow(app);
    InputWidget widget;
    widget.Resize(0, 0, 200, 100);
    app.mWidgetManager->AddWidget(&widget);
    app.mWidgetManager->SetFocus(&widget);
    struct Case
    {
        short mDelta;
        int mNotches;
    } cases[] = {{120, 1}, {-240, -2}, {60, 0}, {-119, 0}};
    for (const Case& c : cases)
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)c.mDelta), 0);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    SendMessageA(window, WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(10, 10));
    SendMessageA(window, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    SendMessageA(window, WM_CHAR, 'q', 0);
    while (app.HandleQueuedMessages())
    {
    }
    EXPECT_EQ(widget.mWheel, (std::vector<int>{1, -2, 0, 0}));
    EXPECT_EQ(widget.mDowns, (std::vector<int>{1, -2}));
    EXPECT_EQ(widget.mChars, "q");
    EXPECT_EQ(GetCapture(), nullptr);
    app.mWidgetManager->RemoveWidget(&widget);
    SetWindowLongPtrA(window, GWL_USERDATA, 0);
    DestroyWindow(window);
}

TEST_F(WindowQueue, AltEnterSwitchesUnlessAModeWasForced)
{
    struct Case
    {
        bool mForcedFullScreen;
        bool mForcedWindowed;
        bool mAllowAltEnter;
        bool mSwitches;
    } cases[] = {
        {false, false, true, true},
        {true, false, true, false},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases)
    {
        ModeRecorder app;
        HWND window = MakeWindow(app);
        app.mIsWindowed = true;
        app.mForcedFullScreen = c.mForcedFullScreen;
        app.mForcedWindowed = c.mForcedWindowed;
        app.mAllowAltEnter = c.mAllowAltEnter;
        SendMessageA(window, WM_SYSKEYDOWN, VK_RETURN, 1 << 29);
        app.HandleQueuedMessages();
        EXPECT_EQ(app.mModeRequests, c.mSwitches ? std::vector<bool>{false} : std::vector<bool>{});
        SetWindowLongPtrA(window, GWL_USERDATA, 0);
        DestroyWindow(window);
    }
}

TEST_F(WindowQueue, MinimisingMutesAndRestoringUnmutes)
{
    TestBaseApp app;
    HWND window = MakeWindow(app);
    SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
    app.HandleQueuedMessages();
    EXPECT_TRUE(app.mMinimized);
    EXPECT_FALSE(app.mHasFocus);
    EXPECT_EQ(app.mMuteCount, 2); // minimised, and the focus went
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, 0);
    app.HandleQueuedMessages();
    EXPECT_FALSE(app.mMinimized);
    EXPECT_TRUE(app.mHasFocus);
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(app.mAutoMuteCount, 0);
    SetWindowLongPtrA(window, GWL_USERDATA, 0);
    DestroyWindow(window);
}

TEST(WindowPlacement, RememberedPositionsArePulledOntoTheWorkArea)
{
    RECT work = {0, 30, 1024, 738};
    struct Case
    {
        int mX, mY, mWidth, mHeight;
        int mExpectedX, mExpectedY;
    } cases[] = {
        {-5000, -5000, 640, 480, 4, 34},
        {100, 100, 640, 480, 100, 100},
        {5000, 5000, 640, 480, 1024 - 4 - 640, 738 - 4 - 480},
        {381, 255, 640, 480, 380, 254},
        // Positions at the ends of their type, as a damaged settings file
        // may hold them: the sum with the size must not wrap.
        {0x7FFFFFFF, 0x7FFFFFFF, 640, 480, 1024 - 4 - 640, 738 - 4 - 480},
        {INT_MAX - 639, INT_MAX - 479, 640, 480, 1024 - 4 - 640, 738 - 4 - 480},
        {INT_MIN, INT_MIN, 640, 480, 4, 34},
        {-1, 0, 640, 480, 4, 34},
        // A window larger than the work area keeps its top-left corner on it.
        {100, 100, 2000, 1000, 4, 34},
        {INT_MAX, INT_MIN, 2000, 1000, 4, 34},
    };
    for (const Case& c : cases)
    {
        int x = c.mX, y = c.mY;
        Vesk::VeskAppBase::PlaceOnWorkArea(work, c.mWidth, c.mHeight, x, y);
        EXPECT_EQ(x, c.mExpectedX) << c.mX;
        EXPECT_EQ(y, c.mExpectedY) << c.mY;
    }
}

TEST_F(WindowQueue, ASizedWindowKeepsFourByThreeWithinTheScreen)
{
    TestBaseApp app;
    HWND window = MakeWindow(app);
    int screen = GetSystemMetrics(SM_CXSCREEN);
    struct Case
    {
        bool mResizable;
        int mEdge;
        RECT mDragged, mWanted;
    } cases[] = {
        {true, WMSZ_BOTTOMRIGHT, {10, 20, 510, 320}, {10, 20, 410, 320}},
        {true, WMSZ_LEFT, {100, 20, 600, 320}, {200, 20, 600, 320}},
        {true, WMSZ_TOPLEFT, {100, 20, 600, 320}, {200, 20, 600, 320}},
        {true, WMSZ_BOTTOM, {0, 0, 10, 3000}, {0, 0, screen, screen * 3 / 4}},
        {false, WMSZ_BOTTOMRIGHT, {10, 20, 510, 320}, {10, 20, 510, 320}},
    };
    for (const Case& c : cases)
    {
        app.mResizableWindow = c.mResizable;
        RECT rect = c.mDragged;
        SendMessageA(window, WM_SIZING, c.mEdge, (LPARAM)&rect);
        EXPECT_EQ(rect.left, c.mWanted.left) << c.mEdge;
        EXPECT_EQ(rect.top, c.mWanted.top) << c.mEdge;
        EXPECT_EQ(rect.right, c.mWanted.right) << c.mEdge;
        EXPECT_EQ(rect.bottom, c.mWanted.bottom) << c.mEdge;
    }
    app.mHWnd = nullptr;
    DestroyWindow(window);
}

TEST_F(WindowQueue, FullScreenByADesktopModeChange)
{
    DEVMODEA desktop = {};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &desktop));
    struct Case
    {
        int mWidth, mHeight;
        bool mChanged;
    } cases[] = {{(int)desktop.dmPelsWidth, (int)desktop.dmPelsHeight, true}, {123, 45, false}};
    for (const Case& c : cases)
    {
        TestBaseApp app;
        HWND window = MakeWindow(app);
        app.mWidth = c.mWidth;
        app.mHeight = c.mHeight;
        app.mFullScreenByDisplayChange = true;
        app.mIsWindowed = true;
        app.ChangeDesktopMode();
        EXPECT_EQ(app.mFullScreenByDisplayChange, c.mChanged) << c.mWidth;
        EXPECT_FALSE(app.mIsWindowed && !c.mChanged);
        if (c.mChanged)
        {
            EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.mWidth);
            MSG msg;
            EXPECT_TRUE(PeekMessageA(&msg, window, WM_DISPLAYCHANGE, WM_DISPLAYCHANGE, PM_REMOVE));
            app.RestoreDesktopMode();
            EXPECT_FALSE(app.mFullScreenByDisplayChange);
            EXPECT_TRUE(PeekMessageA(&msg, window, WM_DISPLAYCHANGE, WM_DISPLAYCHANGE, PM_REMOVE));
        }
        app.mHWnd = nullptr;
        DestroyWindow(window);
    }
}

// The playback dialogs take the keys typed while they are open (the playback
// keys do not see them) and set the jump target only when answered.
TEST_F(WindowQueue, PlaybackDialogsSetTheJumpTarget)
{
    struct Key
    {
        UINT mMessage;
        WPARAM mKey;
    };
    struct Case
    {
        bool mMarkers;
        std::vector<Key> mKeys;
        int mTarget;
        const char* mStored;
    } cases[] = {
        {false, {{WM_CHAR, '1'}, {WM_CHAR, ':'}, {WM_CHAR, '0'}, {WM_CHAR, '0'}, {WM_KEYDOWN, VK_RETURN}}, -3100, "1:00"},
        {false, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, '5'}, {WM_KEYDOWN, VK_RETURN}}, 3000 - 600, "5"},
        {false, {{WM_CHAR, '0'}, {WM_KEYDOWN, VK_ESCAPE}}, 0, "0:20"},
        {true, {{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RETURN}}, 2800, "0:20"},
        {true, {{WM_KEYDOWN, VK_RETURN}}, 2500, "0:20"},
        {true, {{WM_CHAR, '0'}, {WM_KEYDOWN, VK_ESCAPE}}, 0, "0:20"},
    };
    for (const Case& c : cases)
    {
        TestBaseApp app;
        app.mRegistryKey = "Kelvex\\PlaybackTest\\";
        ASSERT_TRUE(app.SettingWriteText("DemoJumpTime", "0:20"));
        HWND window = MakeWindow(app);
        app.mPlayingDemo = true;
        app.mDemoLength = 3000;
        app.mFrameTime = 10;
        app.mUpdateCount = 1000;
        app.mDemoMarkers = {{"early", 500}, {"late", 2500}, {"last", 2800}};
        for (const Key& key : c.mKeys)
            PostMessageA(window, key.mMessage, key.mKey, 0);
        if (c.mMarkers)
            app.ShowMarkerListDialog();
        else
            app.ShowJumpToTimeDialog();
        EXPECT_EQ(app.mDemoJumpTarget, c.mTarget) << c.mKeys.size();
        app.mPlayingDemo = false;
        std::string stored;
        EXPECT_TRUE(app.SettingReadText("DemoJumpTime", stored));
        EXPECT_EQ(stored, c.mStored);
        app.mHWnd = nullptr;
        DestroyWindow(window);
    }
}

TEST_F(WindowQueue, ARestoredSizeResizesTheDisplaysOutput)
{
    TestBaseApp app;
    HWND window = MakeWindow(app);
    app.mResizableWindow = true;
    app.mIsWindowed = true;
    app.mWidth = 200;
    app.mHeight = 100;
    app.mDisplay = new Vesk::DDInterface(&app);
    ASSERT_EQ(app.mDisplay->Initialise(window, true), Vesk::RESULT_OK) << app.mDisplay->mErrorText;
    app.mIsPhysicallyWindowed = true;
    app.QueueMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 60));
    app.HandleQueuedMessages();
    EXPECT_EQ(app.mDisplay->mPresentationRect, Vesk::Rect(0, 0, 120, 60));
    EXPECT_EQ(app.mWidgetManager->mMouseDestRect, Vesk::Rect(0, 0, 120, 60));
    app.mHWnd = nullptr;
    DestroyWindow(window);
}

// Each button message of the window, single and double, reaches the widget
// as its button number (0 left, 1 right, 2 middle) and click count.
TEST_F(WindowQueue, ButtonMessagesBecomeButtonsAndClickCounts)
{
    struct Buttons : Vesk::Widget
    {
        std::vector<std::string> mCalls;
        void MouseDownButton(int, int, int theButton, int theCount) override
        {
            mCalls.push_back("down " + std::to_string(theButton) + " " + std::to_string(theCount));
        }
        void MouseUpButton(int, int, int theButton, int theCount) override
        {
            mCalls.push_back("up " + std::to_string(theButton) + " " + std::to_string(theCount));
        }
    };
    const struct Case
    {
        UINT mMessage;
        const char* mCall;
    } kCases[] = {
        {WM_LBUTTONDOWN, "down 0 1"},   {WM_LBUTTONUP, "up 0 1"},   {WM_LBUTTONDBLCLK, "down 0 2"},
        {WM_LBUTTONUP, "up 0 1"},       {WM_RBUTTONDOWN, "down 1 1"}, {WM_RBUTTONUP, "up 1 1"},
        {WM_RBUTTONDBLCLK, "down 1 2"}, {WM_RBUTTONUP, "up 1 1"},   {WM_MBUTTONDOWN, "down 2 1"},
        {WM_MBUTTONUP, "up 2 1"},
    };
    TestBaseApp app;
    HWND window = MakeWindow(app);
    Buttons widget;
    widget.Resize(0, 0, 200, 100);
    app.mWidgetManager->AddWidget(&widget);
    for (const Case& c : kCases)
    {
        SendMessageA(window, c.mMessage, 0, MAKELPARAM(10, 10));
        while (app.HandleQueuedMessages())
        {
        }
        ASSERT_EQ(widget.mCalls.size(), 1u) << std::hex << c.mMessage;
        EXPECT_EQ(widget.mCalls[0], c.mCall) << std::hex << c.mMessage;
        widget.mCalls.clear();
    }
    EXPECT_EQ(app.mWidgetManager->mDownButtons, 0);
    app.mWidgetManager->RemoveWidget(&widget);
    SetWindowLongPtrA(window, GWL_USERDATA, 0);
    DestroyWindow(window);
}
