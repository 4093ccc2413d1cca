// The content-update library's small toolbox of wide (UTF-16) text, path and
// file functions. They hold no state, may run on any thread and report
// failure only by their bool or empty result.
#pragma once

#include <oleauto.h>

#include <cstdarg>
#include <string>

#include "win32/WinTypes.h"

namespace VeskCommon
{
typedef std::u16string WideString;

// A file or a folder of that name exists (a dangling link counts too).
bool FileExists(const WideString& path);
// Creates every folder along the path; failures (existing folders) ignored.
void MakeFolderPath(const WideString& path);
// Copies a folder tree; refuses (false) symbolic links and device entries
// anywhere in it. What was copied before a failure stays.
bool CopyFolderTree(const WideString& source, const WideString& destination);
// Deletes a folder and everything in it; links are removed as links and
// never followed. True when nothing of it is left.
bool DeleteFolderTree(const WideString& folder);

// printf-style formatting of wide text: %s takes a WCHAR string, %c a
// character, %d %i %u %x %X integers, with the '-' and '0' flags and a width.
// A result above 1,310,720 characters gives the empty string.
WideString FormatWideTextV(const WCHAR* format, va_list arguments);
WideString FormatWideText(const WCHAR* format, ...);

WideString UppercaseWideText(const WideString& text);
// One character per byte, zero-extended.
WideString WidenText(const std::string& text);
// Low 8 bits of each character; *allNarrow turns false at a character > 255.
std::string NarrowText(const WideString& text, bool* allNarrow = nullptr);
WideString CopyWideText(const WideString& text);
// BSTR read with its stored length; null reads as empty.
WideString WideFromBstr(BSTR text);

// Decimal, "0x" hexadecimal, optional leading '-'. False (value 0) for an
// empty text, a stray character, or a number outside the 32-bit range.
bool ParseWideInt(const WideString& text, int& value);

// Joins a relative path to a base folder, resolving leading "." and ".."
// components. '\' and '/' are both separators; the result uses '/'. Names
// from outside must be validated before they are joined.
WideString ResolveWidePath(const WideString& path, const WideString& base);
WideString StripTrailingSlash(const WideString& text);
// Text before the last '\' or '/'; empty when there is none.
WideString FolderPartOf(const WideString& path);
// XML entities: lt amp gt quot apos nbsp cr and numeric references. An '&'
// that starts no known entity within a few characters stays as text.
WideString DecodeWideEntities(const WideString& text);
// Stores a copy of text in *slot (reallocating an existing string).
bool AssignBstr(BSTR* slot, const WideString& text);

// Converts a literal: WideString name = Wide(u"...") reads better in tables.
inline WideString Wide(const char16_t* text)
{
    return WideString(text);
}
} // namespace VeskCommon
