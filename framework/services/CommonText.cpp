#include "framework/services/Common.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace Vesk
{
namespace
{
// The "C" locale's rules, applied directly so a locale set elsewhere in the
// process cannot change them.
char UpperByte(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr int kStackFormatSize = 160;
constexpr int kHeapFormatLimit = 1000000;

// One text may refer to another through its value; these bounds end a
// reference cycle (or a value that keeps doubling) instead of running for ever.
constexpr int kMaxSubstitutions = 10000;
constexpr size_t kMaxSubstitutedLength = 1 << 20;
}

std::string UppercaseOf(const std::string& theText)
{
    std::string result = theText;
    for (char& c : result)
        c = UpperByte(c);
    return result;
}

std::string UppercaseTransformed(const std::string& theText)
{
    return UppercaseOf(theText);
}

std::string LowercaseOf(const std::string& theText)
{
    std::string result = theText;
    for (char& c : result)
        c = LowerByte(c);
    return result;
}

std::string TrimSpaces(const std::string& theText)
{
    size_t start = 0;
    size_t end = theText.size();
    while (start < end && IsSpaceByte(theText[start]))
        ++start;
    while (end > start && IsSpaceByte(theText[end - 1]))
        --end;
    return theText.substr(start, end - start);
}

WideString WidenBytes(const std::string& theText)
{
    WideString result;
    result.reserve(theText.size());
    for (char c : theText)
        result += static_cast<char16_t>(static_cast<unsigned char>(c));
    return result;
}

WideString ToWideText(const std::string& theText)
{
    return WidenBytes(theText);
}

std::string NarrowWithLocale(const WideString& theText)
{
    // The program never sets a locale, so the conversion it relies on is the
    // one-byte Latin-1 mapping; it is done here because the C library's "C"
    // locale refuses units above 127.
    std::string result;
    result.reserve(theText.size());
    for (char16_t unit : theText)
    {
        if (unit > 255)
            return std::string();
        result += static_cast<char>(unit);
    }
    return result;
}

std::string ToNarrowText(const WideString& theText)
{
    return NarrowWithLocale(theText);
}

std::string CopyText(const std::string& theText)
{
    return theText;
}

int FindIgnoringCase(const char* theText, const char* thePart)
{
    if (theText == nullptr || thePart == nullptr || theText[0] == '\0')
        return -1;
    size_t textLength = std::strlen(theText);
    size_t partLength = std::strlen(thePart);
    for (size_t at = 0; at + partLength <= textLength; ++at)
    {
        size_t i = 0;
        while (i < partLength && LowerByte(theText[at + i]) == LowerByte(thePart[i]))
            ++i;
        if (i == partLength)
            return static_cast<int>(at);
    }
    return -1;
}

std::string GroupThousands(int theValue)
{
    if (theValue < 0)
        return std::string();
    std::string digits = std::to_string(theValue);
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

std::string FormatText(const char* theFormat, ...)
{
    va_list arguments;
    va_start(arguments, theFormat);
    std::string result = FormatTextV(theFormat, arguments);
    va_end(arguments);
    return result;
}

std::string FormatTextV(const char* theFormat, va_list theArguments)
{
    std::string result;
    AppendFormatTextV(result, theFormat, theArguments);
    return result;
}

void AppendFormatTextV(std::string& theText, const char* theFormat, va_list theArguments)
{
    // formatted straight onto the end of theText, which a caller that
    // reserved room for it keeps without a new allocation
    size_t at = theText.size();
    theText.resize(at + kStackFormatSize + 1);
    va_list copy;
    va_copy(copy, theArguments);
    int needed = std::vsnprintf(&theText[at], kStackFormatSize + 1, theFormat, copy);
    va_end(copy);
    if (needed < 0)
    {
        theText.resize(at);
        return;
    }
    if (needed <= kStackFormatSize)
    {
        theText.resize(at + static_cast<size_t>(needed));
        return;
    }
    // doubling from the first size, as far as the first size of a million
    // or more; a longer text is cut to that size
    int size = kStackFormatSize * 2;
    while (size < needed && size < kHeapFormatLimit)
        size *= 2;
    theText.resize(at + static_cast<size_t>(size) + 1);
    va_copy(copy, theArguments);
    int written = std::vsnprintf(&theText[at], static_cast<size_t>(size) + 1, theFormat, copy);
    va_end(copy);
    theText.resize(written < 0 ? at : at + static_cast<size_t>(written < size ? written : size));
}

std::string EscapeUrlText(const std::string& theText)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string result;
    for (char c : theText)
    {
        unsigned char byte = static_cast<unsigned char>(c);
        if (std::strchr("\t\n\r %&'+?", c) != nullptr && c != '\0')
        {
            result += '%';
            result += kDigits[byte >> 4];
            result += kDigits[byte & 15];
        }
        else
            result += c;
    }
    return result;
}

std::string SubstituteDefines(const DefinesMap& theDefines, const std::string& theText)
{
    std::string result = theText;
    for (int count = 0; count < kMaxSubstitutions && result.size() <= kMaxSubstitutedLength; ++count)
    {
        size_t open = result.find('%');
        if (open == std::string::npos)
            break;
        size_t close = result.find('%', open + 1);
        if (close == std::string::npos)
            break;
        auto found = theDefines.find(result.substr(open + 1, close - open - 1));
        const std::string value = found != theDefines.end() ? found->second : std::string();
        result.replace(open, close - open + 1, value);
    }
    return result;
}
}
