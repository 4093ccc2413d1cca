// Covers: threads over std::thread, waits, critical sections over a
// recursive mutex, events over a condition variable.
// Leaves out: suspended creation (the flag is ignored), TerminateThread,
// named events, priorities (stored and reported, never applied).
#include <windows.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "win32/HostHandles.h"
#include "win32/ThreadActivity.h"

namespace Win32Host
{
namespace
{
// Waits on a flag under a mutex; INFINITE waits for ever.
template <class Ready>
DWORD WaitFor(std::mutex& lock, std::condition_variable& signal, DWORD milliseconds, Ready ready)
{
    std::unique_lock<std::mutex> guard(lock);
    if (milliseconds == INFINITE)
    {
        signal.wait(guard, ready);
        return WAIT_OBJECT_0;
    }
    return signal.wait_for(guard, std::chrono::milliseconds(milliseconds), ready) ? WAIT_OBJECT_0
                                                                                    : WAIT_TIMEOUT;
}

class ThreadObject : public HandleObject
{
public:
    DWORD Wait(DWORD milliseconds) override
    {
        return WaitFor(mLock, mSignal, milliseconds, [this] { return mFinished; });
    }
    void Finish(DWORD code)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mExitCode = code;
        mFinished = true;
        mSignal.notify_all();
    }

    std::mutex mLock;
    std::condition_variable mSignal;
    bool mFinished = false;
    DWORD mExitCode = STILL_ACTIVE;
    int mPriority = THREAD_PRIORITY_NORMAL;
    DWORD mId = 0;
};

class EventObject : public HandleObject
{
public:
    EventObject(bool manual, bool set) : mManual(manual), mSet(set) {}
    DWORD Wait(DWORD milliseconds) override
    {
        std::unique_lock<std::mutex> guard(mLock);
        auto ready = [this] { return mSet; };
        if (milliseconds == INFINITE)
            mSignal.wait(guard, ready);
        else if (!mSignal.wait_for(guard, std::chrono::milliseconds(milliseconds), ready))
            return WAIT_TIMEOUT;
        // an auto-reset event lets exactly one waiter through
        if (!mManual)
            mSet = false;
        return WAIT_OBJECT_0;
    }
    void Set(bool set)
    {
        std::lock_guard<std::mutex> guard(mLock);
        mSet = set;
        if (set)
        {
            if (mManual)
                mSignal.notify_all();
            else
                mSignal.notify_one();
        }
    }

    std::mutex mLock;
    std::condition_variable mSignal;
    bool mManual;
    bool mSet;
};

thread_local std::shared_ptr<ThreadObject> tCurrentThread;

DWORD CurrentId()
{
    return static_cast<DWORD>(syscall(SYS_gettid));
}

// Starts body on a new thread; the thread object stays alive until both the
// thread has ended and every handle to it is closed.
template <class Body>
std::shared_ptr<ThreadObject> Start(Body body, HANDLE& handle, bool closeWhenDone)
{
    auto thread = std::make_shared<ThreadObject>();
    handle = RegisterHandle(thread);
    std::mutex started;
    std::condition_variable startedSignal;
    bool idKnown = false;
    uint64_t activity = ThreadActivityStarted();
    try
    {
        std::thread worker([thread, body, handle, closeWhenDone, activity, &started, &startedSignal,
                            &idKnown]() {
            tCurrentThread = thread;
            {
                std::lock_guard<std::mutex> guard(started);
                thread->mId = CurrentId();
                idKnown = true;
                startedSignal.notify_all();
            }
            ThreadActivityAwaitStart(activity);
            DWORD code = body();
            ThreadActivityEnded();
            thread->Finish(code);
            if (closeWhenDone)
                ReleaseHandle(handle);
            tCurrentThread.reset();
        });
        worker.detach();
    }
    catch (const std::system_error&)
    {
        ThreadActivityEnded();
        ReleaseHandle(handle);
        handle = nullptr;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::unique_lock<std::mutex> guard(started);
    startedSignal.wait(guard, [&idKnown] { return idKnown; });
    return thread;
}
}
}

using namespace Win32Host;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD, LPDWORD threadId)
{
    HANDLE handle = nullptr;
    std::shared_ptr<ThreadObject> thread =
        Start([start, parameter]() { return start(parameter); }, handle, false);
    if (!thread)
        return nullptr;
    if (threadId != nullptr)
        *threadId = thread->mId;
    return handle;
}

uintptr_t _beginthread(void (*start)(void*), unsigned, void* parameter)
{
    HANDLE handle = nullptr;
    std::shared_ptr<ThreadObject> thread = Start(
        [start, parameter]() -> DWORD {
            start(parameter);
            return 0;
        },
        handle, true);
    if (!thread)
        return static_cast<uintptr_t>(-1);
    return reinterpret_cast<uintptr_t>(handle);
}

uintptr_t _beginthreadex(void*, unsigned, unsigned(__stdcall* start)(void*), void* parameter,
                         unsigned, unsigned* threadId)
{
    HANDLE handle = nullptr;
    std::shared_ptr<ThreadObject> thread =
        Start([start, parameter]() -> DWORD { return start(parameter); }, handle, false);
    if (!thread)
        return 0;
    if (threadId != nullptr)
        *threadId = thread->mId;
    return reinterpret_cast<uintptr_t>(handle);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    std::shared_ptr<HandleObject> target = LookupHandle(object);
    if (!target)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    DWORD result;
    {
        ThreadIdleScope idle;
        result = target->Wait(milliseconds);
    }
    if (result == WAIT_FAILED)
        SetLastError(ERROR_INVALID_HANDLE);
    return result;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD code)
{
    std::shared_ptr<ThreadObject> target = LookupHandleAs<ThreadObject>(thread);
    if (!target || code == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(target->mLock);
    *code = target->mExitCode;
    return TRUE;
}

HANDLE GetCurrentThread()
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
}

DWORD GetCurrentThreadId()
{
    return CurrentId();
}

namespace
{
std::shared_ptr<ThreadObject> ThreadOf(HANDLE thread)
{
    if (thread == GetCurrentThread())
        return tCurrentThread;
    return LookupHandleAs<ThreadObject>(thread);
}

int gMainPriority = THREAD_PRIORITY_NORMAL; // threads the stand-in did not start
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    std::shared_ptr<ThreadObject> target = ThreadOf(thread);
    if (target)
        target->mPriority = priority;
    else if (thread == GetCurrentThread())
        gMainPriority = priority;
    else
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    std::shared_ptr<ThreadObject> target = ThreadOf(thread);
    if (target)
        return target->mPriority;
    if (thread == GetCurrentThread())
        return gMainPriority;
    SetLastError(ERROR_INVALID_HANDLE);
    return 0x7FFFFFFF; // THREAD_PRIORITY_ERROR_RETURN
}

HANDLE GetCurrentProcess()
{
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    section->mLock = new std::recursive_mutex;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    auto* lock = static_cast<std::recursive_mutex*>(section->mLock);
    if (lock->try_lock())
        return;
    ThreadIdleScope idle;
    lock->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    return static_cast<std::recursive_mutex*>(section->mLock)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    static_cast<std::recursive_mutex*>(section->mLock)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    delete static_cast<std::recursive_mutex*>(section->mLock);
    section->mLock = nullptr;
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR)
{
    SetLastError(ERROR_SUCCESS);
    return RegisterHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR)
{
    return CreateEventA(security, manualReset, initialState, nullptr);
}

BOOL SetEvent(HANDLE event)
{
    std::shared_ptr<EventObject> target = LookupHandleAs<EventObject>(event);
    if (!target)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    target->Set(true);
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    std::shared_ptr<EventObject> target = LookupHandleAs<EventObject>(event);
    if (!target)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    target->Set(false);
    return TRUE;
}
