// IMAGEHLP as our stand-in offers it: the stack walk and symbol calls the
// crash handler binds by name from the built-in module "IMAGEHLP.DLL".
// StackWalk follows the unwind tables of x86-64 code (libunwind) from a
// CONTEXT, so frames without a frame pointer are walked too; symbols come
// from the ELF symbol table of the object holding the address (.symtab,
// else .dynsym); UnDecorateSymbolName demangles C++ names.
#pragma once

#include <windows.h>

#define IMAGE_FILE_MACHINE_I386 0x014c
#define IMAGE_FILE_MACHINE_AMD64 0x8664
#define SYMOPT_DEFERRED_LOADS 0x00000004

enum ADDRESS_MODE
{
    AddrMode1616,
    AddrMode1632,
    AddrModeReal,
    AddrModeFlat
};

struct ADDRESS
{
    DWORD64 Offset;
    WORD Segment;
    ADDRESS_MODE Mode;
};

struct STACKFRAME
{
    ADDRESS AddrPC;
    ADDRESS AddrReturn;
    ADDRESS AddrFrame; // the frame's canonical frame address
    ADDRESS AddrStack;
    PVOID FuncTableEntry;
    DWORD64 Params[4];
    BOOL Far;
    BOOL Virtual;
    DWORD64 Reserved[3]; // the walk's own state between calls
};

struct IMAGEHLP_SYMBOL
{
    DWORD SizeOfStruct;
    DWORD64 Address;
    DWORD Size;
    DWORD Flags;
    DWORD MaxNameLength;
    CHAR Name[1];
};

typedef BOOL(WINAPI* SymInitializeProc)(HANDLE process, LPCSTR searchPath, BOOL invade);
typedef DWORD(WINAPI* SymSetOptionsProc)(DWORD options);
typedef BOOL(WINAPI* SymCleanupProc)(HANDLE process);
typedef DWORD(WINAPI* UnDecorateSymbolNameProc)(LPCSTR name, LPSTR out, DWORD size, DWORD flags);
typedef PVOID(WINAPI* SymFunctionTableAccessProc)(HANDLE process, DWORD64 base);
typedef DWORD64(WINAPI* SymGetModuleBaseProc)(HANDLE process, DWORD64 address);
// The first call takes the registers from the context (a CONTEXT); later
// calls with the same frame step to the caller. FALSE ends the walk.
typedef BOOL(WINAPI* StackWalkProc)(DWORD machine, HANDLE process, HANDLE thread, STACKFRAME* frame, PVOID context,
                                    PVOID readMemory, SymFunctionTableAccessProc tableAccess,
                                    SymGetModuleBaseProc moduleBase, PVOID translateAddress);
typedef BOOL(WINAPI* SymGetSymFromAddrProc)(HANDLE process, DWORD64 address, DWORD64* displacement,
                                            IMAGEHLP_SYMBOL* symbol);

// Makes "IMAGEHLP.DLL" loadable (once; later calls do nothing).
void ImageHlpRegisterModule();
