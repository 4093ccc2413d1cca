// The virtual clock with more than one thread: only the main thread's
// sleeps move it, and a sleeping thread wakes when the clock passes its end.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <atomic>
#include <thread>

#include "win32/HostSwitches.h"

TEST(VirtualClockThreads, OnlyTheMainThreadMovesTheClock)
{
    setenv(Win32Host::kSwitchVirtualClock, "1", 1);
    DWORD start = timeGetTime();
    std::atomic<int> loops{0};
    std::atomic<bool> stop{false};
    std::thread poller(
        [&]
        {
            while (!stop)
            {
                Sleep(10);
                ++loops;
            }
        });
    // A polling thread alone leaves the clock where it is.
    while (loops < 3)
        std::this_thread::yield();
    EXPECT_EQ(timeGetTime(), start);

    // The main thread's sleep moves it exactly, and wakes the poller.
    int before = loops;
    Sleep(100);
    EXPECT_EQ(timeGetTime() - start, 100u);
    while (loops == before)
        std::this_thread::yield();
    EXPECT_EQ(timeGetTime() - start, 100u);
    stop = true;
    Sleep(10);
    poller.join();
    unsetenv(Win32Host::kSwitchVirtualClock);
}
