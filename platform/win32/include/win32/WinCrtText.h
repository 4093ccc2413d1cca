// The C runtime's text calls that only the Windows runtime has.
// Covers: _stricmp, _strnicmp (ASCII case folding, as in the "C" locale).
// Leaves out: the locale-aware forms.
#pragma once

#include <cstddef>

int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
