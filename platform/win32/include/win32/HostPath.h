// Translation of the Windows paths the code passes into host paths, for the
// stand-in's own implementation files. Every stand-in call that names a file
// translates its path exactly once through TranslatePath.
#pragma once

#include <string>

#include "win32/Utf16Text.h"
#include "win32/WinTypes.h"

namespace Win32Host
{
// Both separators become '/'; a drive ("C:") is dropped, so "C:\x" is "/x"
// and "C:x" is "x". When the result does not exist, each component that
// misses is looked up again without regard to ASCII case; components after
// the first one that matches nothing are kept as written.
std::string TranslatePath(const char* path);
// Separators only, no lookup: for names that hold wildcards.
std::string TranslateSeparators(const char* path);
}
