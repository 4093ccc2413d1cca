// Covers: the count of the program's working threads and the virtual
// clock's sleeps that follow it (see ThreadActivity.h).
// Leaves out: threads the stand-in's libraries start themselves (SDL's
// audio and event threads), which never touch the program's state; a thread
// blocked in a system call (a socket read) counts as working.
#include "win32/ThreadActivity.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <list>
#include <mutex>

#include "win32/WinTime.h"

namespace Win32Host
{
namespace
{
std::mutex gLock;
std::condition_variable gChanged;
int gWorking = 0;
int gMainParked = 0;
bool gMainSleeping = false;
uint64_t gMainParks = 0;
thread_local bool tOwnThread = false;

// A thread asleep on the virtual clock until its wake-up time.
struct Sleeper
{
    uint64_t mWake;
    bool mOwn;
    bool mWoken = false;
};
std::list<Sleeper*> gSleepers;

// A thread that works this long without a sleep or a wait is taken as stuck
// in something the count cannot see: the clock moves on and says so.
const std::chrono::seconds kValve(120);

bool OnMainThread() { return syscall(SYS_gettid) == getpid(); }

template <class Ready> void AwaitOrWarn(std::unique_lock<std::mutex>& theLock, Ready theReady, const char* theWhat)
{
    if (!gChanged.wait_for(theLock, kValve, theReady))
        fprintf(stderr, "virtual clock: %s after %d s of real time\n", theWhat, (int)kValve.count());
}

void AwaitIdle(std::unique_lock<std::mutex>& theLock)
{
    AwaitOrWarn(theLock, [] { return gWorking <= 0; }, "the clock moved on with a thread still working");
}
}

uint64_t ThreadActivityStarted()
{
    std::lock_guard<std::mutex> guard(gLock);
    ++gWorking;
    return gMainParks;
}

void ThreadActivityAwaitStart(uint64_t token)
{
    tOwnThread = true;
    if (!VirtualClockOn())
        return;
    std::unique_lock<std::mutex> lock(gLock);
    AwaitOrWarn(lock, [token] { return gMainParked > 0 || gMainParks > token; }, "a thread started unparked");
}

void ThreadActivityEnded()
{
    {
        std::lock_guard<std::mutex> guard(gLock);
        --gWorking;
    }
    gChanged.notify_all();
}

ThreadIdleScope::ThreadIdleScope() : mKind(tOwnThread ? 1 : OnMainThread() ? 2 : 0)
{
    if (mKind == 0)
        return;
    {
        std::lock_guard<std::mutex> guard(gLock);
        if (mKind == 1)
            --gWorking;
        else if (gMainParked++ == 0)
            ++gMainParks;
    }
    gChanged.notify_all();
}

ThreadIdleScope::~ThreadIdleScope()
{
    if (mKind == 0)
        return;
    std::lock_guard<std::mutex> guard(gLock);
    if (mKind == 1)
        ++gWorking;
    else
        --gMainParked;
}

void VirtualSleep(std::atomic<uint64_t>& theClock, uint64_t theStep)
{
    std::unique_lock<std::mutex> lock(gLock);
    if (OnMainThread())
    {
        // Parked while the others work; then the clock moves, the threads it
        // wakes count as working at once, and the sleep ends when they are
        // idle again, so they never run beside the main thread's own work.
        if (gMainParked++ == 0)
            ++gMainParks;
        gMainSleeping = true;
        gChanged.notify_all();
        AwaitIdle(lock);
        theClock += theStep;
        for (auto it = gSleepers.begin(); it != gSleepers.end();)
        {
            if ((*it)->mWake > theClock)
            {
                ++it;
                continue;
            }
            (*it)->mWoken = true;
            gWorking += (*it)->mOwn;
            it = gSleepers.erase(it);
        }
        gChanged.notify_all();
        AwaitIdle(lock);
        gMainSleeping = false;
        --gMainParked;
        return;
    }
    // One of the program's threads wakes when the main thread's sleeps pass
    // its wake-up time; while the main thread waits on something else
    // (perhaps on this thread), after the real time asked for, so that cannot
    // deadlock. Other threads wake after that real time in any case.
    Sleeper sleeper{theClock + theStep, tOwnThread};
    gSleepers.push_back(&sleeper);
    gWorking -= sleeper.mOwn;
    gChanged.notify_all();
    while (!sleeper.mWoken)
    {
        if (gChanged.wait_for(lock, std::chrono::milliseconds(theStep), [&sleeper] { return sleeper.mWoken; }))
            break;
        if (!sleeper.mOwn || (gMainParked > 0 && !gMainSleeping))
        {
            gSleepers.remove(&sleeper);
            gWorking += sleeper.mOwn;
            break;
        }
    }
}
}
