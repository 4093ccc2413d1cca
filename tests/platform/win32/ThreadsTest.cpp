#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace
{
struct Shared
{
    HANDLE mGo;
    DWORD mSeenId = 0;
};

DWORD WINAPI WaitThenAnswer(LPVOID parameter)
{
    Shared* shared = static_cast<Shared*>(parameter);
    shared->mSeenId = GetCurrentThreadId();
    WaitForSingleObject(shared->mGo, INFINITE);
    return 17;
}

CRITICAL_SECTION gSection;
std::atomic<int> gTryResult{-1};

DWORD WINAPI TryTheSection(LPVOID)
{
    gTryResult = TryEnterCriticalSection(&gSection);
    if (gTryResult)
        LeaveCriticalSection(&gSection);
    return 0;
}

std::atomic<int> gDetachedRuns{0};
void Detached(void*)
{
    ++gDetachedRuns;
}
}

TEST(Threads, ExitCodeWaitAndIds)
{
    Shared shared;
    shared.mGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitThenAnswer, &shared, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_HIGHEST);
    SetEvent(shared.mGo);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 17u);
    EXPECT_EQ(shared.mSeenId, id);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);
    CloseHandle(shared.mGo);
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

TEST(Threads, BeginThreadClosesItsOwnHandle)
{
    uintptr_t handle = _beginthread(Detached, 0, nullptr);
    ASSERT_NE(handle, static_cast<uintptr_t>(-1));
    while (gDetachedRuns == 0)
        Sleep(1);
    // the handle goes away with the thread; closing it afterwards is refused
    while (CloseHandle(reinterpret_cast<HANDLE>(handle)))
        ;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Threads, EventsResetAsAsked)
{
    HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    SetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    CloseHandle(automatic);
    CloseHandle(manual);
    EXPECT_FALSE(SetEvent(manual));
}

TEST(Threads, CriticalSectionIsReentrantAndExclusive)
{
    InitializeCriticalSection(&gSection);
    EnterCriticalSection(&gSection);
    EnterCriticalSection(&gSection);
    HANDLE thread = CreateThread(nullptr, 0, TryTheSection, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(gTryResult, FALSE);
    LeaveCriticalSection(&gSection);
    LeaveCriticalSection(&gSection);
    thread = CreateThread(nullptr, 0, TryTheSection, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(gTryResult, TRUE);
    DeleteCriticalSection(&gSection);
}

TEST(Threads, InterlockedOperations)
{
    volatile LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 0), 12); // no match: unchanged
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
    EXPECT_EQ(value, 1);
}
