// Named mutexes for the single-instance rule, and the delivery of
// registered messages and WM_COPYDATA between running copies.
// Covers: CreateMutexA (a lock file in the per-user runtime folder; a second
// holder gets ERROR_ALREADY_EXISTS), ReleaseMutex. HWND_BROADCAST messages
// reach the other copies over one Unix datagram socket per copy in the same
// folder (mode 0700).
// Leaves out: waiting on mutexes, security attributes, OpenMutex.
#pragma once

#include <string>

#include "win32/WinFiles.h"
#include "win32/WinTypes.h"

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

#define CreateMutex CreateMutexA

namespace Win32Host
{
// The per-user folder for lock files and sockets ($XDG_RUNTIME_DIR/quobble,
// else /tmp/quobble-<uid>), made with mode 0700; empty when it cannot be
// made or is not private to this user. Valid until the next call.
const std::string& RuntimeFolder();
}
