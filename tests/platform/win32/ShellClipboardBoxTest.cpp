// Shell folders, web addresses, the clipboard's code page and message boxes
// answered on stderr.
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "TempTree.h"

TEST(ShellFolders, CommonApplicationDataIsTheUsersDataFolder)
{
    TempTree tree;
    setenv("XDG_DATA_HOME", tree.Root().c_str(), 1);
    char path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, path), 0);
    EXPECT_EQ(std::string(path), tree.Root());
    EXPECT_LT(SHGetFolderPathA(nullptr, 0x05, nullptr, 0, path), 0); // documents: not offered
    unsetenv("XDG_DATA_HOME");

    HMODULE shell = LoadLibraryA("shell32.dll");
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(GetProcAddress(shell, "SHGetFolderPathA"), nullptr);
    FreeLibrary(shell);
}

TEST(ShellExecute, OpensOnlyWebAddressesWithoutAShell)
{
    TempTree tree;
    // A stand-in xdg-open that records its arguments.
    tree.File("xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$(dirname \"$0\")/opened\"\n");
    chmod(tree.Path("xdg-open").c_str(), 0755);
    std::string oldPath = getenv("PATH");
    setenv("PATH", (tree.Root() + ":" + oldPath).c_str(), 1);

    struct Case
    {
        const char* mAddress;
        bool mOpens;
    } cases[] = {
        {"https://example.com/a?b=c&d=$(id)", true},
        {"http://example.com/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://example.com/ --help", false},
        {"-http://x", false},
    };
    for (const Case& c : cases)
    {
        uintptr_t result = (uintptr_t)ShellExecuteA(nullptr, "open", c.mAddress, nullptr, nullptr, SW_SHOWNORMAL);
        EXPECT_EQ(result > 32, c.mOpens) << c.mAddress;
    }
    EXPECT_EQ(tree.Read("opened"), "https://example.com/a?b=c&d=$(id)\nhttp://example.com/\n");
    setenv("PATH", oldPath.c_str(), 1);
}

TEST(Clipboard, TextRoundTripAndCodePage)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)); // already open
    ASSERT_TRUE(EmptyClipboard());
    const char text[] = "caf\xE9 \x80";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(text));
    std::memcpy(GlobalLock(block), text, sizeof(text));
    GlobalUnlock(block);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    HANDLE back = GetClipboardData(CF_TEXT);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ((const char*)GlobalLock(back), text);
    CloseClipboard();

    WCHAR wide[16];
    int count = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, 16);
    ASSERT_EQ(count, 7);
    EXPECT_EQ(wide[3], 0xE9);
    EXPECT_EQ(wide[5], 0x20AC);
    EXPECT_EQ(wide[6], 0);
    char narrow[16];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, 16, nullptr, nullptr), 7);
    EXPECT_STREQ(narrow, text);
}

TEST(MessageBoxes, LoggedBoxesAnswerTheirDefaultButton)
{
    setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
    struct Case
    {
        UINT mFlags;
        int mAnswer;
    } cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},       {MB_OKCANCEL, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES}, {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_RETRYCANCEL, IDRETRY},          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(nullptr, "Body \xE9", "Caption", c.mFlags), c.mAnswer) << c.mFlags;
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("Caption: Body \xC3\xA9"), std::string::npos) << logged;
    }
    unsetenv("QUOBBLE_MESSAGE_BOXES");
}

TEST(CommandLine, StartsWithTheQuotedProgramPath)
{
    std::string line = GetCommandLineA();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line[0], '"');
    EXPECT_NE(line.find("test_win32"), std::string::npos);
}
