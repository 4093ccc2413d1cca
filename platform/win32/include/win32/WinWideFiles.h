// Wide-character file calls of the content-update library that the core
// file area (win32/WinFiles.h) does not carry.
// Covers: GetFileAttributesW (symbolic links as FILE_ATTRIBUTE_REPARSE_POINT,
// character and block devices, pipes and sockets as FILE_ATTRIBUTE_DEVICE),
// CreateDirectoryW (a non-null SECURITY_ATTRIBUTES stands for an owner-only
// access list: the folder is made readable by its owner alone),
// RemoveDirectoryW, CreateFileW, LockFileEx and UnlockFileEx.
// Leaves out: the contents of security descriptors, byte-range locks (a lock
// always covers the whole file), overlapped and fail-immediately-less waits
// other than LOCKFILE_FAIL_IMMEDIATELY; a lock held by a process ends with it.
#pragma once

#include "win32/WinFiles.h"
#include "win32/WinTypes.h"

#define LOCKFILE_FAIL_IMMEDIATELY 0x1
#define LOCKFILE_EXCLUSIVE_LOCK 0x2
#ifndef ERROR_LOCK_VIOLATION
#define ERROR_LOCK_VIOLATION 33L
#endif

DWORD GetFileAttributesW(LPCWSTR path);
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR path);
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                LPOVERLAPPED overlapped);
BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                  LPOVERLAPPED overlapped);
