// UTF-16 <-> UTF-8 for the wide calls and the programs around the update
// library; unpaired surrogates and broken sequences become U+FFFD.
#pragma once

#include <string>

#include "win32/WinTypes.h"

namespace Win32Host
{
std::string Utf8FromWide(const WCHAR* text);
std::u16string WideFromUtf8(const char* text);
}
