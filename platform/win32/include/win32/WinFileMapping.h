// File mappings: views of a file, and named or unnamed blocks of memory
// shared between the modules of a process and with other processes of the
// same user (POSIX shared memory).
// Covers: CreateFileMappingA (over a file handle from CreateFileA, or over
// INVALID_HANDLE_VALUE for memory), OpenFileMappingA, MapViewOfFile,
// UnmapViewOfFile; VirtualUnlock on pages of a view, which are not locked:
// as on Windows they leave the process's working set (their contents stay
// in the file or block) and the call answers FALSE; on other memory it does
// nothing. PAGE_READONLY/PAGE_READWRITE and FILE_MAP_READ/
// FILE_MAP_WRITE/FILE_MAP_ALL_ACCESS. A named block is created with
// owner-only rights; a name that exists already is opened only when it
// belongs to the same user with owner-only rights, else the call fails with
// ERROR_ACCESS_DENIED. Names this process created are removed when its last
// handle and view are gone, and at exit; those of processes that ended
// without removing them (_exit, a crash) are removed on the next creation of
// a named block.
// Leaves out: copy-on-write and execute protections, SEC_* flags, security
// attributes, inheritance, growing a file through a mapping larger than it,
// views at offsets that are not a multiple of the page size, the
// "Global\" namespace (every name is per user), VirtualLock and the
// error code of VirtualUnlock.
#pragma once

#include "win32/WinFiles.h"
#include "win32/WinTypes.h"

#define PAGE_READONLY 0x2
#define PAGE_READWRITE 0x4

#define FILE_MAP_WRITE 0x2
#define FILE_MAP_READ 0x4
#define FILE_MAP_ALL_ACCESS 0xF001F

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCSTR name);
HANDLE OpenFileMappingA(DWORD access, BOOL inheritHandle, LPCSTR name);
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow,
                     SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID address);
BOOL VirtualUnlock(LPVOID address, SIZE_T bytes);
