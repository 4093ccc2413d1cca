// The framework's lock types: CriticalLock owns a Windows critical section
// (re-entrant), CriticalLockGuard holds one for the length of a block.
#pragma once

#include <windows.h>

namespace Vesk
{
class CriticalLock
{
public:
    CriticalLock();
    ~CriticalLock();
    CriticalLock(const CriticalLock&) = delete;
    CriticalLock& operator=(const CriticalLock&) = delete;

    CRITICAL_SECTION mSection;
};

class CriticalLockGuard
{
public:
    explicit CriticalLockGuard(CRITICAL_SECTION* theSection);
    explicit CriticalLockGuard(CriticalLock& theLock) : CriticalLockGuard(&theLock.mSection) {}
    ~CriticalLockGuard();
    CriticalLockGuard(const CriticalLockGuard&) = delete;
    CriticalLockGuard& operator=(const CriticalLockGuard&) = delete;

private:
    CRITICAL_SECTION* mSection;
};
}
