#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include "win32/HostSwitches.h"

namespace
{
class VirtualClock : public testing::Test
{
protected:
    void SetUp() override { setenv(Win32Host::kSwitchVirtualClock, "1", 1); }
    void TearDown() override { unsetenv(Win32Host::kSwitchVirtualClock); }
};
}

TEST_F(VirtualClock, AdvancesOnlyBySleeping)
{
    DWORD start = timeGetTime();
    LARGE_INTEGER counter, frequency;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    LONGLONG startCounter = counter.QuadPart;
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(timeGetTime(), start);
    EXPECT_EQ(GetTickCount(), start);

    struct Step
    {
        DWORD mSleep;
        DWORD mAdvance;
    } steps[] = {{250, 250}, {0, 1}, {10, 10}, {100000, 100000}};
    for (const Step& step : steps)
    {
        DWORD before = timeGetTime();
        Sleep(step.mSleep);
        EXPECT_EQ(timeGetTime() - before, step.mAdvance) << step.mSleep;
    }
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    EXPECT_EQ((counter.QuadPart - startCounter) * 1000 / frequency.QuadPart,
              static_cast<LONGLONG>(timeGetTime() - start));
}

TEST(RealClock, MovesWithoutSleeping)
{
    unsetenv(Win32Host::kSwitchVirtualClock);
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    DWORD start = timeGetTime();
    while (timeGetTime() == start)
    {
    }
    QueryPerformanceCounter(&b);
    EXPECT_GT(b.QuadPart, a.QuadPart);
    EXPECT_EQ(timeBeginPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(1), static_cast<MMRESULT>(TIMERR_NOERROR));
}
