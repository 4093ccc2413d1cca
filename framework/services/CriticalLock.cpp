#include "framework/services/CriticalLock.h"

namespace Vesk
{
CriticalLock::CriticalLock()
{
    InitializeCriticalSection(&mSection);
}

CriticalLock::~CriticalLock()
{
    DeleteCriticalSection(&mSection);
}

CriticalLockGuard::CriticalLockGuard(CRITICAL_SECTION* theSection) : mSection(theSection)
{
    EnterCriticalSection(mSection);
}

CriticalLockGuard::~CriticalLockGuard()
{
    LeaveCriticalSection(mSection);
}
}
