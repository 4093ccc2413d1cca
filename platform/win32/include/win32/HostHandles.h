// The handle table behind HANDLE values, for the stand-in's own areas: each
// kernel object (file, thread, event, mutex, mapping, find search) is a
// HandleObject registered here, and CloseHandle releases it.
#pragma once

#include <memory>

#include "win32/WinTypes.h"

namespace Win32Host
{
class HandleObject
{
public:
    virtual ~HandleObject() = default;
    // WAIT_OBJECT_0 once signalled, WAIT_TIMEOUT when the time ran out;
    // objects that cannot be waited on answer WAIT_FAILED.
    virtual DWORD Wait(DWORD milliseconds);
};

// Handle values are never reused, so a stale handle is refused, not misread.
HANDLE RegisterHandle(std::shared_ptr<HandleObject> object);
std::shared_ptr<HandleObject> LookupHandle(HANDLE handle);
bool ReleaseHandle(HANDLE handle);

template <class T> std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// The POSIX descriptor of a handle made by CreateFile, or -1.
int FileDescriptorOf(HANDLE handle);
}
