// Registration of built-in modules, for the stand-in's areas. A module is a
// name and a table of exports; register it before the code loads it, e.g.
// from a function the program is sure to link (a static registration object
// alone may be dropped by the linker from a static library).
#pragma once

#include <string>

#include "win32/WinTypes.h"

namespace Win32Host
{
struct ModuleExport
{
    const char* mName;
    FARPROC mAddress;
};

// Function pointers to and from FARPROC without -Wcast-function-type noise.
template <class Function> FARPROC AsExport(Function function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}
template <class Function> Function AsFunction(FARPROC address)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// Replaces an earlier module of the same name. The table must outlive every
// use (normally a static array).
void RegisterBuiltinModule(const char* name, const ModuleExport* exports, size_t count);

// Folder of the running program, with no trailing '/'.
std::string ProgramFolder();
bool ModuleHidden(const char* fileName);
}
