// The framework's shared free functions for texts, numbers, paths, files,
// formatting and character decoding. Texts are 8-bit byte strings, wide
// texts 16-bit units; every function returns a new value and leaves its
// argument alone.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>

namespace Vesk
{
typedef std::u16string WideString;
typedef std::map<std::string, std::string> DefinesMap;

// Random numbers and the system
int RandomValue();
void SeedRandom(unsigned int theSeed);
bool IsWindows9x();
bool IsWindowsVistaOrLater();
std::string GetWritableDataFolder();
void SetWritableDataFolder(const std::string& theFolder);

// Texts
std::string UppercaseOf(const std::string& theText);
std::string UppercaseTransformed(const std::string& theText);
std::string LowercaseOf(const std::string& theText);
std::string TrimSpaces(const std::string& theText);
WideString WidenBytes(const std::string& theText);
WideString ToWideText(const std::string& theText);
std::string NarrowWithLocale(const WideString& theText);
std::string ToNarrowText(const WideString& theText);
std::string CopyText(const std::string& theText);
int FindIgnoringCase(const char* theText, const char* thePart);
std::string GroupThousands(int theValue);
std::string FormatText(const char* theFormat, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* theFormat, va_list theArguments);
// Appends the formatted text to theText.
void AppendFormatTextV(std::string& theText, const char* theFormat, va_list theArguments);
std::string EscapeUrlText(const std::string& theText);
std::string SubstituteDefines(const DefinesMap& theDefines, const std::string& theText);

// Numbers
bool ParseInt(const std::string& theText, int& theValue);
bool ParseIntWide(const WideString& theText, int& theValue);
bool ParseDouble(const std::string& theText, double& theValue);

// Paths and files; both '\' and '/' are separators
std::string CurrentDirectory();
std::string AbsolutePathOf(const std::string& thePath);
std::string ResolvePathAgainst(const std::string& thePath, const std::string& theBase);
std::string FileStemOf(const std::string& thePath);
std::string DirectoryPartOf(const std::string& thePath);
std::string StripTrailingSeparator(const std::string& thePath);
std::string EnsureTrailingSeparator(const std::string& thePath);
bool PathExists(const std::string& thePath);
void MakeDirectoryPath(const std::string& thePath);
bool DeleteFolderTree(const std::string& theFolder);
int64_t FileModifiedSeconds(const std::string& thePath);
bool GrantEveryoneAccess(const std::string& thePath);

// Character decoding
std::string DecodeXmlEntities(const std::string& theText);
WideString DecodeXmlEntitiesWide(const WideString& theText);
// Values above U+FFFF, which one unit cannot hold, are stored as U+FFFD.
int DecodeUtf8Sequence(const char*& thePointer, int theAvailable, char16_t& theUnit);
}
