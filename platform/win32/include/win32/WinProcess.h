// The process's command line and its end.
// Covers: GetCommandLineA (the program path and arguments as one line,
// arguments with blanks or quotes in double quotes), ExitProcess (flushes
// the C streams, removes this copy's instance socket, ends at once without
// running destructors, as the other threads may still run).
// Leaves out: GetCommandLineW, TerminateProcess, exit codes of other
// processes.
#pragma once

#include "win32/WinTypes.h"

LPSTR GetCommandLineA();
[[noreturn]] void ExitProcess(UINT code);

#define GetCommandLine GetCommandLineA
