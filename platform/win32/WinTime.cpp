// Covers: the real and the virtual clock, Sleep, and the calendar calls.
// Leaves out: multimedia timers; timeBeginPeriod only checks its argument.
#include <windows.h>

#include <time.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "win32/HostSwitches.h"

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

bool VirtualClockOn()
{
    // read on every call so a test can switch it; the cost is one getenv
    return SwitchOn(kSwitchVirtualClock);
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

namespace
{
std::mutex gVirtualLock;
std::condition_variable gVirtualMoved;

bool OnMainThread() { return syscall(SYS_gettid) == getpid(); }
}

void Sleep(DWORD milliseconds)
{
    if (VirtualClockOn())
    {
        // Only the program's main thread moves the clock, so a thread that
        // polls in a loop cannot race it ahead. Another thread waits until
        // the clock has reached its wake-up time, or at most the real time
        // asked for (so a main thread blocked on it cannot deadlock).
        uint64_t step = milliseconds == 0 ? 1 : milliseconds;
        if (OnMainThread())
        {
            {
                std::lock_guard<std::mutex> guard(gVirtualLock);
                gVirtualMilliseconds += step;
            }
            gVirtualMoved.notify_all();
            std::this_thread::yield();
            return;
        }
        uint64_t wake = gVirtualMilliseconds.load() + step;
        std::unique_lock<std::mutex> lock(gVirtualLock);
        gVirtualMoved.wait_for(lock, std::chrono::milliseconds(step),
                               [wake] { return gVirtualMilliseconds.load() >= wake; });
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
