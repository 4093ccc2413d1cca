// Covers: the HANDLE table and CloseHandle. Leaves out: DuplicateHandle,
// inheritance.
#include <windows.h>

#include <mutex>
#include <unordered_map>

#include "win32/HostHandles.h"

namespace Win32Host
{
namespace
{
struct Table
{
    std::mutex mLock;
    std::unordered_map<uintptr_t, std::shared_ptr<HandleObject>> mObjects;
    uintptr_t mNext = 0x1000;
};

Table& TheTable()
{
    static Table* table = new Table; // lives until exit: threads may close handles late
    return *table;
}
}

DWORD HandleObject::Wait(DWORD)
{
    return WAIT_FAILED;
}

HANDLE RegisterHandle(std::shared_ptr<HandleObject> object)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.mLock);
    uintptr_t value = table.mNext;
    table.mNext += 4;
    table.mObjects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<HandleObject> LookupHandle(HANDLE handle)
{
    Table& table = TheTable();
    std::lock_guard<std::mutex> guard(table.mLock);
    auto it = table.mObjects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.mObjects.end())
        return nullptr;
    return it->second;
}

bool ReleaseHandle(HANDLE handle)
{
    std::shared_ptr<HandleObject> object;
    {
        Table& table = TheTable();
        std::lock_guard<std::mutex> guard(table.mLock);
        auto it = table.mObjects.find(reinterpret_cast<uintptr_t>(handle));
        if (it == table.mObjects.end())
            return false;
        object = std::move(it->second);
        table.mObjects.erase(it);
    }
    // the object is destroyed here, outside the table lock
    return true;
}
}

BOOL CloseHandle(HANDLE handle)
{
    if (!Win32Host::ReleaseHandle(handle))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
