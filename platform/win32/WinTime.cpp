// Covers: the real and the virtual clock, Sleep, and the calendar calls.
// Leaves out: multimedia timers; timeBeginPeriod only checks its argument.
#include <windows.h>

#include <stdlib.h>
#include <time.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "win32/HostSwitches.h"
#include "win32/ThreadActivity.h"

namespace Win32Host
{
namespace
{
// The virtual clock starts at an arbitrary non-zero time, as a machine's
// uptime would be.
constexpr uint64_t kVirtualStart = 1000000;
std::atomic<uint64_t> gVirtualMilliseconds{kVirtualStart};

uint64_t RealMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}
}

namespace
{
// The switch as last read: -1 not read yet, else 0 or 1. Every clock call
// asks, so reading the environment each time would cost a search of it.
std::atomic<int> gVirtualClockSwitch{-1};
}

bool VirtualClockOn()
{
    int on = gVirtualClockSwitch.load(std::memory_order_relaxed);
    if (on < 0)
    {
        on = SwitchOn(kSwitchVirtualClock) ? 1 : 0;
        gVirtualClockSwitch.store(on, std::memory_order_relaxed);
    }
    return on == 1;
}

void SetVirtualClock(bool on)
{
    if (on)
        setenv(kSwitchVirtualClock, "1", 1);
    else
        unsetenv(kSwitchVirtualClock);
    gVirtualClockSwitch.store(-1, std::memory_order_relaxed);
}

uint64_t ClockMilliseconds()
{
    if (VirtualClockOn())
        return gVirtualMilliseconds.load();
    return RealMicroseconds() / 1000u;
}
}

using namespace Win32Host;

DWORD timeGetTime()
{
    return static_cast<DWORD>(ClockMilliseconds());
}

MMRESULT timeBeginPeriod(UINT period)
{
    return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period)
{
    return period == 0 ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

DWORD GetTickCount()
{
    return static_cast<DWORD>(ClockMilliseconds());
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (VirtualClockOn())
        count->QuadPart = static_cast<LONGLONG>(gVirtualMilliseconds.load() * 1000u);
    else
        count->QuadPart = static_cast<LONGLONG>(RealMicroseconds());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    frequency->QuadPart = 1000000;
    return TRUE;
}

void Sleep(DWORD milliseconds)
{
    if (VirtualClockOn())
    {
        // Only the program's main thread moves the clock, so a thread that
        // polls in a loop cannot race it ahead, and only once none of the
        // program's other threads works, so their work takes no clock time
        // however long it takes on this machine (ThreadActivity.h).
        VirtualSleep(gVirtualMilliseconds, milliseconds == 0 ? 1 : milliseconds);
        std::this_thread::yield();
        return;
    }
    timespec wait;
    wait.tv_sec = milliseconds / 1000;
    wait.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (nanosleep(&wait, &wait) != 0)
    {
    }
}

void GetSystemTimeAsFileTime(LPFILETIME time)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    *time = FileTimeFromUnix(now.tv_sec, now.tv_nsec);
}

namespace
{
void FromTm(const tm& parts, long nanoseconds, LPSYSTEMTIME time)
{
    time->wYear = static_cast<WORD>(parts.tm_year + 1900);
    time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    time->wDay = static_cast<WORD>(parts.tm_mday);
    time->wHour = static_cast<WORD>(parts.tm_hour);
    time->wMinute = static_cast<WORD>(parts.tm_min);
    time->wSecond = static_cast<WORD>(parts.tm_sec);
    time->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000L);
}
}

void GetSystemTime(LPSYSTEMTIME time)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts;
    gmtime_r(&now.tv_sec, &parts);
    FromTm(parts, now.tv_nsec, time);
}

void GetLocalTime(LPSYSTEMTIME time)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts;
    localtime_r(&now.tv_sec, &parts);
    FromTm(parts, now.tv_nsec, time);
}
