// Debugger output. Text goes to stderr only with QUOBBLE_DEBUG_OUTPUT=1,
// since no debugger listens here.
// Covers: OutputDebugStringA/W, IsDebuggerPresent (always false).
// Leaves out: DebugBreak and the debugger API.
#pragma once

#include "win32/WinTypes.h"

void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);
BOOL IsDebuggerPresent();
