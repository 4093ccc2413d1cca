// Clocks and sleeping. With QUOBBLE_VIRTUAL_CLOCK=1 every clock reads one
// virtual millisecond counter that only Sleep advances (a Sleep of 0 counts
// as 1 ms, so a wait loop always ends), making headless runs fast and
// repeatable. Only the main thread's Sleep moves it, once none of the
// program's other threads works (ThreadActivity.h); another thread's Sleep
// lasts until the clock reaches its end, or the real time asked for.
// Covers: timeGetTime, timeBeginPeriod, timeEndPeriod, GetTickCount,
// QueryPerformanceCounter/Frequency (microseconds), Sleep,
// GetSystemTimeAsFileTime, GetSystemTime, GetLocalTime.
// Leaves out: multimedia timers, waitable timers; the calendar calls read the
// real clock in both modes; timed waits on objects wait in real time.
#pragma once

#include "win32/WinFiles.h"
#include "win32/WinTypes.h"

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

typedef UINT MMRESULT;

struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

DWORD timeGetTime();
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
DWORD GetTickCount();
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD milliseconds);
void GetSystemTimeAsFileTime(LPFILETIME time);
void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);

namespace Win32Host
{
// The switch is read from the environment once.
bool VirtualClockOn();
// Sets or clears QUOBBLE_VIRTUAL_CLOCK (programs started later see it too)
// and has the next clock call read it again.
void SetVirtualClock(bool on);
// Milliseconds on the clock every call above reads.
uint64_t ClockMilliseconds();
}
