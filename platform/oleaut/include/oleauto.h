// OLE Automation strings (BSTR): a UTF-16 text with its length in bytes
// stored in the 32-bit word in front of the first character and a zero
// terminator behind the last. The pointer handed out points at the text.
// Covers: SysAllocString, SysAllocStringLen, SysReAllocString, SysFreeString,
// SysStringLen. Leaves out: the byte-string forms, caching of freed strings,
// VARIANT and every other Automation type.
#pragma once

#include "win32/WinTypes.h"

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;

// A null text gives a null string; so does a length the heap cannot hold.
BSTR SysAllocString(const OLECHAR* text);
// length characters copied from text (or left zero when text is null).
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Replaces *slot with a copy of text; TRUE on success (the old string is
// freed only then).
INT SysReAllocString(BSTR* slot, const OLECHAR* text);
void SysFreeString(BSTR text);
// Stored length in characters; 0 for a null string.
UINT SysStringLen(BSTR text);
