// Which of the program's own threads (those CreateThread and _beginthread
// start) are working, for the virtual clock: the main thread's Sleep moves
// the clock only once none of them works, so how far the clock has gone when
// another thread's work ends does not depend on the machine's speed or load.
// A thread counts as working from its start to its end, except while it
// sleeps, waits on an object or waits for a critical section. (A thread that
// such a wait lets go, when the main thread sets the event or leaves the
// section, may begin its work beside the main thread's.)
#pragma once

#include <atomic>
#include <cstdint>

namespace Win32Host
{
// On the starting thread, before the new one runs: it counts as working.
// Returns the token the new thread passes to ThreadActivityAwaitStart.
uint64_t ThreadActivityStarted();
// On the new thread, before its body: under the virtual clock it waits until
// the main thread sleeps or waits after the start, so its work begins at a
// point of the main thread's run that does not depend on timing.
void ThreadActivityAwaitStart(uint64_t token);
// On the ending thread, after its body.
void ThreadActivityEnded();

// A sleep or a wait of the calling thread: one of the program's threads
// stops working for its length; the main thread counts as parked.
class ThreadIdleScope
{
public:
    ThreadIdleScope();
    ~ThreadIdleScope();
    ThreadIdleScope(const ThreadIdleScope&) = delete;
    ThreadIdleScope& operator=(const ThreadIdleScope&) = delete;

private:
    int mKind; // 0 not counted, 1 one of the program's threads, 2 the main thread
};

// Sleep on the virtual clock theClock, for theStep milliseconds: on the main
// thread it moves the clock once none of the program's threads works.
void VirtualSleep(std::atomic<uint64_t>& theClock, uint64_t theStep);
}
