// The virtual clock with more than one thread: only the main thread's
// sleeps move it, and a sleeping thread wakes when the clock passes its end;
// the program's own threads (CreateThread) start at the main thread's next
// sleep, and the clock waits for their work, however long it takes in real
// time, but not for a thread that waits on the main thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "win32/HostSwitches.h"

TEST(VirtualClockThreads, OnlyTheMainThreadMovesTheClock)
{
    Win32Host::SetVirtualClock(true);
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
    Win32Host::SetVirtualClock(false);
}

namespace
{
struct Worker
{
    int mWorkMs = 0; // real time each round spends working
    int mRounds = 1;
    DWORD mSleepMs = 0; // virtual sleep after each round
    CRITICAL_SECTION* mSection = nullptr;
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mDone{false};
};

DWORD WINAPI WorkerMain(LPVOID theWorker)
{
    Worker& w = *(Worker*)theWorker;
    w.mStarted = true;
    for (int round = 0; round < w.mRounds; ++round)
    {
        if (w.mSection)
            EnterCriticalSection(w.mSection);
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(w.mWorkMs);
        while (std::chrono::steady_clock::now() < end)
        {
        }
        if (w.mSection)
            LeaveCriticalSection(w.mSection);
        if (w.mSleepMs)
            Sleep(w.mSleepMs);
    }
    w.mDone = true;
    return 0;
}

// Clock milliseconds the main thread sleeps in steps of 10 until the worker
// is done.
DWORD RunBeside(Worker& theWorker)
{
    DWORD start = timeGetTime();
    HANDLE thread = CreateThread(nullptr, 0, WorkerMain, &theWorker, 0, nullptr);
    EXPECT_NE(thread, nullptr);
    // Started, it waits for the main thread's next sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(theWorker.mStarted);
    while (!theWorker.mDone)
        Sleep(10);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    return timeGetTime() - start;
}
} // namespace

TEST(VirtualClockThreads, AThreadsWorkTakesTheSameClockTimeHoweverLongItTakes)
{
    Win32Host::SetVirtualClock(true);
    struct Case
    {
        int mWorkMs, mRounds;
        DWORD mSleepMs;
        DWORD mClockMs;
    } cases[] = {
        // One stretch of work: done within the main thread's first sleep.
        {0, 1, 0, 10},
        {150, 1, 0, 10},
        // Three rounds of work, each followed by a 50 ms sleep on the clock.
        {0, 3, 50, 150},
        {60, 3, 50, 150},
    };
    for (const Case& c : cases)
    {
        Worker worker;
        worker.mWorkMs = c.mWorkMs;
        worker.mRounds = c.mRounds;
        worker.mSleepMs = c.mSleepMs;
        EXPECT_EQ(RunBeside(worker), c.mClockMs) << c.mWorkMs << " ms of work, " << c.mRounds << " rounds";
    }
    Win32Host::SetVirtualClock(false);
}

TEST(VirtualClockThreads, AThreadWaitingForTheMainThreadsLockDoesNotHoldTheClock)
{
    Win32Host::SetVirtualClock(true);
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    Worker worker;
    worker.mSection = &section;
    DWORD start = timeGetTime();
    HANDLE thread = CreateThread(nullptr, 0, WorkerMain, &worker, 0, nullptr);
    // The worker starts and blocks on the section: the sleep still ends.
    Sleep(10);
    Sleep(10);
    EXPECT_EQ(timeGetTime() - start, 20u);
    EXPECT_TRUE(worker.mStarted);
    EXPECT_FALSE(worker.mDone);
    LeaveCriticalSection(&section);
    while (!worker.mDone)
        Sleep(10);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    DeleteCriticalSection(&section);
    Win32Host::SetVirtualClock(false);
}
