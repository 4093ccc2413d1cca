#include "framework/services/HiResTimer.h"

#include <windows.h>

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace Vesk
{
namespace
{
int64_t gCpuTicksPerSecond = 0;

// The busy wait watches a counter that, under a virtual clock, only moves
// when the program sleeps; this many polls without a change (tens of
// milliseconds, where a real counter moves every microsecond) end the wait
// as a failed measurement instead of a hang.
constexpr int kGiveUpPolls = 1000000;
}

HiResTimer gHiResTimer;

uint64_t ReadTimeStamp()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

void HiResTimer::Start()
{
    mRunning = true;
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    mStartCount = count.QuadPart;
}

void HiResTimer::Measure()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    mDuration = static_cast<double>(count.QuadPart - mStartCount) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

void HiResTimer::Stop()
{
    if (mRunning)
    {
        Measure();
        mRunning = false;
    }
}

double HiResTimer::ElapsedMs()
{
    if (mRunning)
        Measure();
    return mDuration;
}

int64_t MeasureCpuTicksPerSecond()
{
    HANDLE thread = GetCurrentThread();
    int priority = GetThreadPriority(thread);
    SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST);
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency))
    {
        SetThreadPriority(thread, priority);
        return 0;
    }
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    int64_t target = count.QuadPart + frequency.QuadPart / 100;
    uint64_t first = ReadTimeStamp();
    uint64_t second = first;
    int64_t previous = count.QuadPart;
    int unchanged = 0;
    do
    {
        QueryPerformanceCounter(&count);
        second = ReadTimeStamp();
        unchanged = count.QuadPart == previous ? unchanged + 1 : 0;
        previous = count.QuadPart;
        if (unchanged >= kGiveUpPolls)
        {
            SetThreadPriority(thread, priority);
            return 0;
        }
    } while (count.QuadPart < target);
    SetThreadPriority(thread, priority);
    return static_cast<int64_t>(second - first) * 100;
}

int64_t CpuTicksPerSecond()
{
    if (gCpuTicksPerSecond <= 0)
    {
        gCpuTicksPerSecond = MeasureCpuTicksPerSecond();
        if (gCpuTicksPerSecond <= 0)
            gCpuTicksPerSecond = 1;
    }
    return gCpuTicksPerSecond;
}
}
