#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include "win32/HostSwitches.h"

namespace
{
class VirtualClock : public testing::Test
{
protected:
    void SetUp() override { Win32Host::SetVirtualClock(true); }
    void TearDown() override { Win32Host::SetVirtualClock(false); }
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
    Win32Host::SetVirtualClock(false);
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

TEST(ClockSwitch, EachSettingHoldsForTheClockAndForProgramsStartedLater)
{
    for (bool on : {true, false, true, false})
    {
        Win32Host::SetVirtualClock(on);
        SCOPED_TRACE(on);
        EXPECT_EQ(Win32Host::VirtualClockOn(), on);
        EXPECT_EQ(Win32Host::SwitchOn(Win32Host::kSwitchVirtualClock), on);
        // The virtual clock stands still without a Sleep; the real one moves.
        DWORD start = timeGetTime();
        bool moved = false;
        for (int i = 0; i < 20000000 && !moved; ++i)
            moved = timeGetTime() != start;
        EXPECT_EQ(moved, !on);
    }
}
