// Boxes in screen-saver mode, the error log, web pages, the screen-saver
// input filter and the clipboard.
#include "AppFixture.h"

#include <crypt.h>

#include <cstring>

#include "framework/services/Common.h"

namespace
{
class Messages : public AppEnvironment
{
protected:
    void SetUp() override
    {
        AppEnvironment::SetUp();
        Vesk::SetWritableDataFolder(mScratch.Path("data") + "/");
    }
    void TearDown() override
    {
        Vesk::SetWritableDataFolder("");
        AppEnvironment::TearDown();
    }
};

HWND MakeSaverWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.lpszClassName = "SaverTestWindow";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "SaverTestWindow", "s", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

std::vector<std::string> Lines(const std::string& theText)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < theText.size())
    {
        size_t end = theText.find('\n', start);
        lines.push_back(theText.substr(start, end - start));
        start = end == std::string::npos ? theText.size() : end + 1;
    }
    return lines;
}
} // namespace

TEST_F(Messages, ScreenSaverBoxesGoToTheErrorLog)
{
    mScratch.Write("data/ScrError.txt", "from an older run\n");
    Vesk::VeskAppBase app;
    app.mScreenSaverMode = true;
    EXPECT_EQ(app.ShowMessageBox("first", "caption", MB_YESNO), IDOK);
    app.ShowError("second");
    app.ShowErrorWide(u"third \u00e9");
    std::vector<std::string> lines = Lines(mScratch.Read("data/ScrError.txt"));
    ASSERT_EQ(lines.size(), 3u);
    // "<text> hh:mm:ss <ticks>", the old contents replaced by the first entry
    for (size_t i = 0; i < lines.size(); ++i)
    {
        int h, m, s;
        unsigned ticks;
        char text[64];
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "%63[^0-9]%d:%d:%d %u", text, &h, &m, &s, &ticks), 5)
            << lines[i];
    }
    EXPECT_EQ(lines[0].rfind("first ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("third \xE9 ", 0), 0u);
}

TEST_F(Messages, ErrorsAfterShutdownShowNothing)
{
    Vesk::VeskAppBase app;
    app.mShutdown = true;
    testing::internal::CaptureStderr();
    app.ShowError("too late");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    app.mShutdown = false;
    testing::internal::CaptureStderr();
    app.ShowError("in time");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[message box] FATAL ERROR: in time\n");
}

TEST_F(Messages, ASecondOpenOfThePendingPageIsSkipped)
{
    mScratch.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
    chmod(mScratch.Path("xdg-open").c_str(), 0755);
    std::string oldPath = getenv("PATH");
    setenv("PATH", (mScratch.Root() + ":" + oldPath).c_str(), 1);
    struct BrowserApp : TestBaseApp
    {
        int mFailed = 0;
        void OnBrowserOpenFailed(const std::string& theAddress) override
        {
            ++mFailed;
            TestBaseApp::OnBrowserOpenFailed(theAddress);
        }
    } app;
    EXPECT_TRUE(app.OpenInBrowser("https://example.com/a", false));
    EXPECT_TRUE(app.OpenInBrowser("https://example.com/a", false));
    EXPECT_TRUE(app.OpenInBrowser("https://example.com/b", true));
    EXPECT_EQ(app.mPendingUrl, "https://example.com/b");
    EXPECT_EQ(mScratch.Read("opened"), "https://example.com/a\nhttps://example.com/b\n");
    app.OnBrowserOpened("https://example.com/b");
    EXPECT_FALSE(app.mUrlPending);
    EXPECT_TRUE(app.mShutdown); // opened with shutdown after
    EXPECT_FALSE(app.OpenInBrowser("file:///etc/passwd", false));
    EXPECT_EQ(app.mFailed, 1);
    EXPECT_FALSE(app.mUrlPending);
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(Messages, ScreenSaverEndsOnTheFourthMoveOrAClick)
{
    Vesk::VeskAppBase app;
    app.mScreenSaverMode = true;
    app.mHWnd = MakeSaverWindow();
    LRESULT result = 0;
    app.ScreenSaverFilter(app.mHWnd, WM_CREATE, 0, 0, result);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(app.ScreenSaverFilter(app.mHWnd, WM_MOUSEMOVE, 0, MAKELPARAM(i, i), result)) << i;
    EXPECT_TRUE(app.ScreenSaverFilter(app.mHWnd, WM_SYSCOMMAND, SC_CLOSE, 0, result));
    // The fourth move ends it: a close is posted.
    EXPECT_FALSE(app.ScreenSaverFilter(app.mHWnd, WM_MOUSEMOVE, 0, MAKELPARAM(9, 9), result));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, app.mHWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    // While closing, every message passes.
    EXPECT_FALSE(app.ScreenSaverFilter(app.mHWnd, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1), result));
    DestroyWindow(app.mHWnd);
    app.mHWnd = nullptr;
}

TEST_F(Messages, ClipboardGetsBothForms)
{
    Vesk::VeskAppBase app;
    app.PutTextOnClipboard("crash \xE9");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE narrow = GetClipboardData(CF_TEXT);
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ((const char*)GlobalLock(narrow), "crash \xE9");
    EXPECT_EQ(GlobalSize(wide), 16u); // 7 characters and the terminator
    const WCHAR* units = (const WCHAR*)GlobalLock(wide);
    EXPECT_EQ(units[6], 0xE9);
    EXPECT_EQ(units[7], 0);
    CloseClipboard();

    app.mPlayingDemo = true; // a played demo leaves the clipboard alone
    app.PutTextOnClipboard("other");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_STREQ((const char*)GlobalLock(GetClipboardData(CF_TEXT)), "crash \xE9");
    CloseClipboard();
}

// On the 9x line with a password set, ending the screen saver asks for it:
// the right one ends it, a wrong one keeps it running. The filter's state
// lasts the run, so each case runs in a process of its own.
TEST_F(Messages, NineXScreenSaverAsksForItsPassword)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("QUOBBLE_WINDOWS_VERSION", "4.10", 1);
    struct Case
    {
        const char* mTyped;
        bool mEnds;
    } cases[] = {{"sesame", true}, {"nope", false}};
    for (const Case& c : cases)
    {
        mScratch.Write("input.txt", std::string("0 text ") + c.mTyped + "\n20 key Return\n");
        setenv("QUOBBLE_INPUT_SCRIPT", mScratch.Path("input.txt").c_str(), 1);
        EXPECT_EXIT(
            {
                HKEY key = nullptr;
                DWORD disposition = 0;
                char keyClass[] = "Key";
                RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, keyClass, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, &disposition);
                DWORD on = 1;
                RegSetValueExA(key, "ScreenSaveUsePassword", 0, REG_DWORD, (const BYTE*)&on, 4);
                const char* hash = crypt("sesame", "$6$quobbletest$");
                RegSetValueExA(key, "ScreenSave_Data", 0, REG_SZ, (const BYTE*)hash, (DWORD)strlen(hash) + 1);
                RegCloseKey(key);
                Vesk::VeskAppBase app;
                app.mScreenSaverMode = true;
                app.mInitialised = true;
                app.mHWnd = MakeSaverWindow();
                LRESULT result = 0;
                app.ScreenSaverFilter(app.mHWnd, WM_CREATE, 0, 0, result);
                app.ScreenSaverFilter(app.mHWnd, WM_LBUTTONDOWN, 0, 0, result);
                MSG msg;
                bool closed = PeekMessageA(&msg, app.mHWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE);
                app.mInitialised = false;
                std::_Exit(closed ? 3 : 4);
            },
            testing::ExitedWithCode(c.mEnds ? 3 : 4), "Windows Screen Saver")
            << c.mTyped;
    }
    unsetenv("QUOBBLE_INPUT_SCRIPT");
    unsetenv("QUOBBLE_WINDOWS_VERSION");
}
