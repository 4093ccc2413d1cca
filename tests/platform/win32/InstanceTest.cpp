// The single-instance mutex and registered messages between running copies.
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TempTree.h"

namespace
{
class Instance : public testing::Test
{
protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", mTree.Root().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }
    TempTree mTree;
};

UINT gReceived = 0;
WPARAM gReceivedWParam = 0;

LRESULT CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= 0xC000)
    {
        gReceived = message;
        gReceivedWParam = wParam;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
} // namespace

TEST_F(Instance, SecondHolderOfAMutexIsTold)
{
    SetLastError(0);
    HANDLE first = CreateMutexA(nullptr, TRUE, "TestProductMutex");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    HANDLE second = CreateMutexA(nullptr, TRUE, "TestProductMutex");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    CloseHandle(second);
    CloseHandle(first);
    // Once the first holder is gone the name is free again.
    HANDLE third = CreateMutexA(nullptr, TRUE, "TestProductMutex");
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(third);

    struct stat info;
    ASSERT_EQ(stat(Win32Host::RuntimeFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(Instance, AForeignFolderIsRefused)
{
    mTree.Folder("quobble");
    chmod(mTree.Path("quobble").c_str(), 0755);
    EXPECT_EQ(Win32Host::RuntimeFolder(), "");
    EXPECT_EQ(CreateMutexA(nullptr, TRUE, "Refused"), nullptr);
}

TEST_F(Instance, BroadcastReachesAnotherCopy)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WNDCLASSA receiverClass = {};
    receiverClass.lpfnWndProc = Receiver;
    receiverClass.lpszClassName = "InstanceReceiver";
    RegisterClassA(&receiverClass);
    HWND window = CreateWindowExA(0, "InstanceReceiver", "r", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);

    // The other copy is started before this one opens its mailbox, as a
    // separate program would have its own; it posts once told to.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0)
    {
        char go;
        close(ready[1]);
        if (read(ready[0], &go, 1) != 1)
            _exit(1);
        UINT message = RegisterWindowMessageA("InstanceTestNotify");
        PostMessageA(HWND_BROADCAST, message, 7, 0);
        _exit(0);
    }
    close(ready[0]);
    UINT notify = RegisterWindowMessageA("InstanceTestNotify"); // opens this copy's mailbox
    ASSERT_EQ(write(ready[1], "g", 1), 1);
    close(ready[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    gReceived = 0;
    MSG msg;
    for (int i = 0; i < 100 && !gReceived; ++i)
    {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (!gReceived)
            usleep(1000);
    }
    EXPECT_EQ(gReceived, notify);
    EXPECT_EQ(gReceivedWParam, 7u);
    DestroyWindow(window);
}
