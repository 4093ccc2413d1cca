// Covers: OutputDebugStringA/W to stderr behind QUOBBLE_DEBUG_OUTPUT,
// IsDebuggerPresent. Leaves out: a debugger.
#include <windows.h>

#include <cstdio>

#include "win32/HostPath.h"
#include "win32/HostSwitches.h"

void OutputDebugStringA(LPCSTR text)
{
    if (text != nullptr && Win32Host::SwitchOn(Win32Host::kSwitchDebugOutput))
    {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

void OutputDebugStringW(LPCWSTR text)
{
    if (text != nullptr)
        OutputDebugStringA(Win32Host::Utf8FromWide(text).c_str());
}

BOOL IsDebuggerPresent()
{
    return FALSE;
}
