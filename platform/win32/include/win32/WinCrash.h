// Structured exceptions for the crash handler, over POSIX signals.
// Covers: SetUnhandledExceptionFilter (SIGSEGV, SIGBUS, SIGILL, SIGFPE and
// SIGTRAP become exceptions with the Windows codes: access violation, stack
// overflow for a fault next to the stack pointer, misalignment, illegal and
// privileged instruction, the integer and float codes, breakpoint);
// EXCEPTION_RECORD with the faulting address; CONTEXT with the x86-64
// registers under the Windows x64 names; SetErrorMode (kept, no effect);
// VirtualQuery, VirtualProtect and IsBadWritePtr over the process's
// mappings;
// GetMappedFileNameA; the C runtime's _open, _write and _close (host paths,
// not translated). Every call here is async-signal-safe.
// The filter does not run inside the signal handler: the handler keeps the
// faulting thread's record and context and hands them to a crash thread
// started with the filter, waits for the filter to return and then lets the
// signal take its default action. GetCurrentThreadId inside the filter is
// the crash thread's; CrashingThreadId gives the faulting one's. A fault on
// the crash thread itself, or while a crash is being reported, ends the
// process at once.
// Leaves out: vectored and frame-based handlers (__try), continuing after an
// exception, exceptions raised with RaiseException, stack overflows on
// threads other than the one that installed the filter (no alternate stack
// there), the x87 and vector registers.
#pragma once

#include "win32/WinTypes.h"

#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_MAXIMUM_PARAMETERS 15

#define EXCEPTION_ACCESS_VIOLATION 0xC0000005u
#define EXCEPTION_DATATYPE_MISALIGNMENT 0x80000002u
#define EXCEPTION_BREAKPOINT 0x80000003u
#define EXCEPTION_ILLEGAL_INSTRUCTION 0xC000001Du
#define EXCEPTION_PRIV_INSTRUCTION 0xC0000096u
#define EXCEPTION_INT_DIVIDE_BY_ZERO 0xC0000094u
#define EXCEPTION_INT_OVERFLOW 0xC0000095u
#define EXCEPTION_FLT_DENORMAL_OPERAND 0xC000008Du
#define EXCEPTION_FLT_DIVIDE_BY_ZERO 0xC000008Eu
#define EXCEPTION_FLT_INEXACT_RESULT 0xC000008Fu
#define EXCEPTION_FLT_INVALID_OPERATION 0xC0000090u
#define EXCEPTION_FLT_OVERFLOW 0xC0000091u
#define EXCEPTION_FLT_UNDERFLOW 0xC0000093u
#define EXCEPTION_ARRAY_BOUNDS_EXCEEDED 0xC000008Cu
#define EXCEPTION_STACK_OVERFLOW 0xC00000FDu

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002

#define MEM_COMMIT 0x1000
#define MEM_FREE 0x10000
#define MEM_IMAGE 0x1000000
#define MEM_PRIVATE 0x20000
#define PAGE_NOACCESS 0x01
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40

#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_BINARY 0x8000
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080

typedef uint64_t DWORD64;

struct EXCEPTION_RECORD
{
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    PVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

struct CONTEXT
{
    DWORD64 Rax, Rbx, Rcx, Rdx, Rsi, Rdi, Rbp, Rsp, Rip;
    DWORD64 R8, R9, R10, R11, R12, R13, R14, R15;
    WORD SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
    DWORD EFlags;
};

struct EXCEPTION_POINTERS
{
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};
typedef EXCEPTION_POINTERS* PEXCEPTION_POINTERS;

typedef LONG(WINAPI* LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* pointers);

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);
UINT SetErrorMode(UINT mode);

struct MEMORY_BASIC_INFORMATION
{
    PVOID BaseAddress;
    PVOID AllocationBase; // for a mapped object file: where its first mapping starts
    DWORD AllocationProtect;
    SIZE_T RegionSize;
    DWORD State;
    DWORD Protect;
    DWORD Type;
};

SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, SIZE_T length);
// Whole pages around the range; the old protection is the first page's.
BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD protect, DWORD* oldProtect);
BOOL IsBadWritePtr(LPVOID address, UINT_PTR size);
// The file mapped at the address (a host path), or 0.
DWORD GetMappedFileNameA(HANDLE process, LPVOID address, LPSTR name, DWORD size);

int _open(const char* path, int flags, int mode);
int _write(int file, const void* data, unsigned int length);
int _close(int file);

namespace Win32Host
{
// The thread that raised the exception being reported, 0 outside a crash.
DWORD CrashingThreadId();
}
