// Run-time modules. LoadLibraryA looks the module's file name (the part after
// the last separator, without regard to case) up among the built-in modules
// the stand-in's areas register (ddraw.dll, dsound.dll ...); any other name is
// loaded as a shared object of exactly that file name from the program's own
// folder, by absolute path, whatever folder the caller named: bass.dll is the
// file "bass.dll" beside the program. QUOBBLE_HIDE_MODULES=a.dll,b.dll makes
// those names missing.
// Covers: LoadLibraryA/W, GetProcAddress (by name), FreeLibrary,
// GetModuleHandleA (null or a loaded name), GetModuleFileNameA/W.
// Leaves out: ordinals, LoadLibraryEx flags, resources.
#pragma once

#include "win32/WinTypes.h"

HMODULE LoadLibraryA(LPCSTR name);
HMODULE LoadLibraryW(LPCWSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
HMODULE GetModuleHandleA(LPCSTR name);
// Null names the program itself: its absolute host path.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
