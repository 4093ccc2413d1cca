#include "updater/WideCommon.h"

#include <cstdint>
#include <cwctype>
#include <vector>

#include "win32/WinCrtFiles.h"
#include "win32/WinFiles.h"
#include "win32/WinWideFiles.h"

namespace VeskCommon
{
namespace
{
const size_t kMaxFormattedLength = 1310720;
// Long enough for "#x10FFFF" and every named entity the decoder knows.
const size_t kMaxEntityName = 10;

bool IsSeparator(WCHAR c)
{
    return c == u'\\' || c == u'/';
}

bool IsDotName(const WCHAR* name)
{
    return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

WideString NameOf(const WIN32_FIND_DATAW& data)
{
    return WideString(data.cFileName);
}

void AppendNumber(WideString& out, uint32_t magnitude, bool negative, unsigned radix, bool upper,
                  bool leftAlign, bool zeroPad, size_t width)
{
    char16_t digits[16];
    size_t n = 0;
    do
    {
        unsigned d = magnitude % radix;
        digits[n++] = char16_t(d < 10 ? u'0' + d : (upper ? u'A' : u'a') + d - 10);
        magnitude /= radix;
    } while (magnitude != 0);
    size_t length = n + (negative ? 1 : 0);
    size_t pad = width > length ? width - length : 0;
    if (!leftAlign && !zeroPad)
        out.append(pad, u' ');
    if (negative)
        out += u'-';
    if (!leftAlign && zeroPad)
        out.append(pad, u'0');
    while (n > 0)
        out += digits[--n];
    if (leftAlign)
        out.append(pad, u' ');
}

void AppendPadded(WideString& out, const WideString& text, bool leftAlign, size_t width)
{
    size_t pad = width > text.size() ? width - text.size() : 0;
    if (!leftAlign)
        out.append(pad, u' ');
    out += text;
    if (leftAlign)
        out.append(pad, u' ');
}

bool LookUpNamedEntity(const WideString& name, WCHAR& out)
{
    static const struct
    {
        const char16_t* name;
        WCHAR value;
    } kEntities[] = {{u"lt", u'<'},    {u"amp", u'&'},  {u"gt", u'>'}, {u"quot", u'"'},
                     {u"apos", u'\''}, {u"nbsp", u' '}, {u"cr", u'\n'}};
    for (const auto& entity : kEntities)
    {
        if (name == entity.name)
        {
            out = entity.value;
            return true;
        }
    }
    return false;
}

bool DecodeNumericEntity(const WideString& name, WCHAR& out)
{
    if (name.size() < 2 || name[0] != u'#')
        return false;
    WideString digits;
    if (name[1] == u'x')
    {
        if (name.size() < 3)
            return false;
        digits = u"0x" + name.substr(2);
    }
    else
    {
        digits = name.substr(1);
    }
    if (digits[0] == u'-' || (digits.size() > 1 && (digits[1] == u'x' || digits[1] == u'X') &&
                              name[1] != u'x'))
        return false;
    int value = 0;
    if (!ParseWideInt(digits, value) || value <= 0 || value > 0xFFFF)
        return false;
    out = WCHAR(value);
    return true;
}
} // namespace

// One attribute query rather than a search: a search lists the whole
// folder, and would read '*' or '?' in a name as a pattern.
bool FileExists(const WideString& path)
{
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeFolderPath(const WideString& path)
{
    for (size_t p = 0; p < path.size(); ++p)
    {
        if (IsSeparator(path[p]) && p > 0)
            _wmkdir(path.substr(0, p).c_str());
    }
    if (!path.empty())
        _wmkdir(path.c_str());
}

bool CopyFolderTree(const WideString& source, const WideString& destination)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(ResolveWidePath(u"*.*", source).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    MakeFolderPath(destination);
    bool ok = true;
    do
    {
        if (IsDotName(data.cFileName))
            continue;
        WideString from = ResolveWidePath(NameOf(data), source);
        WideString to = ResolveWidePath(NameOf(data), destination);
        // The search reports links; pipes and devices only show in the
        // attributes of the entry itself.
        DWORD attributes = data.dwFileAttributes | GetFileAttributesW(from.c_str());
        if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
            ok = false;
        else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyFolderTree(from, to);
        else
            ok = CopyFileW(from.c_str(), to.c_str(), FALSE) != FALSE;
    } while (ok && FindNextFileW(search, &data));
    FindClose(search);
    return ok;
}

bool DeleteFolderTree(const WideString& folder)
{
    DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return DeleteFileW(folder.c_str()) != FALSE;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(ResolveWidePath(u"*.*", folder).c_str(), &data);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (!IsDotName(data.cFileName))
                DeleteFolderTree(ResolveWidePath(NameOf(data), folder));
        } while (FindNextFileW(search, &data));
        FindClose(search);
    }
    return RemoveDirectoryW(folder.c_str()) != FALSE;
}

WideString FormatWideTextV(const WCHAR* format, va_list arguments)
{
    WideString out;
    for (const WCHAR* c = format; *c != 0; ++c)
    {
        if (*c != u'%')
        {
            out += *c;
            continue;
        }
        ++c;
        bool leftAlign = false, zeroPad = false;
        for (;; ++c)
        {
            if (*c == u'-')
                leftAlign = true;
            else if (*c == u'0')
                zeroPad = true;
            else
                break;
        }
        size_t width = 0;
        while (*c >= u'0' && *c <= u'9' && width < kMaxFormattedLength)
            width = width * 10 + (*c++ - u'0');
        if (*c == u'l')
            ++c;
        switch (*c)
        {
        case u'%': out += u'%'; break;
        case u's':
        {
            const WCHAR* text = va_arg(arguments, const WCHAR*);
            AppendPadded(out, text != nullptr ? WideString(text) : WideString(u"(null)"),
                         leftAlign, width);
            break;
        }
        case u'c': AppendPadded(out, WideString(1, WCHAR(va_arg(arguments, int))), leftAlign, width); break;
        case u'd':
        case u'i':
        {
            int value = va_arg(arguments, int);
            uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
            AppendNumber(out, magnitude, value < 0, 10, false, leftAlign, zeroPad, width);
            break;
        }
        case u'u': AppendNumber(out, va_arg(arguments, unsigned), false, 10, false, leftAlign, zeroPad, width); break;
        case u'x': AppendNumber(out, va_arg(arguments, unsigned), false, 16, false, leftAlign, zeroPad, width); break;
        case u'X': AppendNumber(out, va_arg(arguments, unsigned), false, 16, true, leftAlign, zeroPad, width); break;
        case 0: return out.size() > kMaxFormattedLength ? WideString() : out;
        default: out += *c; break;
        }
        if (out.size() > kMaxFormattedLength)
            return WideString();
    }
    return out;
}

WideString FormatWideText(const WCHAR* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WideString result = FormatWideTextV(format, arguments);
    va_end(arguments);
    return result;
}

WideString UppercaseWideText(const WideString& text)
{
    WideString result(text);
    for (WCHAR& c : result)
    {
        if (c < 0xD800 || c > 0xDFFF)
            c = WCHAR(std::towupper(wint_t(c)));
    }
    return result;
}

WideString WidenText(const std::string& text)
{
    WideString result;
    result.reserve(text.size());
    for (unsigned char c : text)
        result += WCHAR(c);
    return result;
}

std::string NarrowText(const WideString& text, bool* allNarrow)
{
    if (allNarrow != nullptr)
        *allNarrow = true;
    std::string result;
    result.reserve(text.size());
    for (WCHAR c : text)
    {
        if (c > 255 && allNarrow != nullptr)
            *allNarrow = false;
        result += char(c & 0xFF);
    }
    return result;
}

WideString CopyWideText(const WideString& text)
{
    return text;
}

WideString WideFromBstr(BSTR text)
{
    if (text == nullptr)
        return WideString();
    return WideString(text, SysStringLen(text));
}

bool ParseWideInt(const WideString& text, int& value)
{
    value = 0;
    if (text.empty())
        return false;
    size_t start = 0;
    bool negative = false;
    if (text[0] == u'-')
    {
        negative = true;
        start = 1;
    }
    // The limit is one more for a negative number: -2147483648 reads.
    const uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    unsigned radix = 10;
    uint64_t magnitude = 0;
    for (size_t i = start; i < text.size(); ++i)
    {
        WCHAR c = text[i];
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (radix == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (radix == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if ((c == u'x' || c == u'X') && i == 1 && radix == 10 && magnitude == 0)
        {
            radix = 16;
            continue;
        }
        if (digit < 0)
            return false;
        magnitude = magnitude * radix + unsigned(digit);
        if (magnitude > limit)
            return false;
    }
    value = negative ? int(-int64_t(magnitude)) : int(magnitude);
    return true;
}

WideString ResolveWidePath(const WideString& path, const WideString& base)
{
    const WCHAR sep = u'/';
    auto isAbsolute = [](const WideString& p) {
        return p.size() >= 2 && (p[1] == u':' || (IsSeparator(p[0]) && IsSeparator(p[1])));
    };
    auto normalise = [](WideString text) {
        for (WCHAR& c : text)
        {
            if (c == u'\\')
                c = u'/';
        }
        return text;
    };
    if (isAbsolute(path))
        return path;

    WideString prefix, remainder;
    if (base.size() >= 2 && base[1] == u':')
    {
        prefix = base.substr(0, 2);
        remainder = base.substr(2);
    }
    else if (base.size() >= 2 && IsSeparator(base[0]) && IsSeparator(base[1]))
    {
        size_t server = 2;
        while (server < base.size() && !IsSeparator(base[server]))
            ++server;
        size_t share = server + 1;
        while (share < base.size() && !IsSeparator(base[share]))
            ++share;
        if (share < base.size())
        {
            prefix = base.substr(0, share);
            remainder = base.substr(share);
        }
        else
        {
            remainder = base;
        }
    }
    else
    {
        remainder = base;
    }
    if (!remainder.empty() && !IsSeparator(remainder.back()))
        remainder += sep;

    WideString rest = path;
    while (!remainder.empty())
    {
        size_t cut = 0;
        while (cut < rest.size() && !IsSeparator(rest[cut]))
            ++cut;
        if (cut == rest.size())
            break;
        WideString component = rest.substr(0, cut);
        rest.erase(0, cut + 1);
        if (component == u"..")
        {
            if (remainder.size() == 1)
            {
                remainder.clear();
                continue;
            }
            size_t end = remainder.size() - 1; // the trailing separator
            size_t begin = end;
            while (begin > 0 && !IsSeparator(remainder[begin - 1]))
                --begin;
            if (remainder.compare(begin, end - begin, u"..") == 0)
                remainder += WideString(u"..") + sep;
            else
                remainder.erase(begin);
        }
        else if (component == u".")
        {
            continue;
        }
        else if (component.empty())
        {
            remainder = WideString(1, sep);
            break;
        }
        else
        {
            remainder += component + sep;
            break;
        }
    }
    return normalise(prefix + remainder + rest);
}

WideString StripTrailingSlash(const WideString& text)
{
    if (!text.empty() && IsSeparator(text.back()))
        return text.substr(0, text.size() - 1);
    return text;
}

WideString FolderPartOf(const WideString& path)
{
    size_t last = path.find_last_of(u"\\/");
    if (last == WideString::npos)
        return WideString();
    return path.substr(0, last);
}

WideString DecodeWideEntities(const WideString& text)
{
    WideString result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        WCHAR c = text[i];
        if (c != u'&')
        {
            result += c;
            continue;
        }
        size_t end = text.find(u';', i + 1);
        WCHAR decoded = 0;
        if (end != WideString::npos && end - i - 1 <= kMaxEntityName)
        {
            WideString name = text.substr(i + 1, end - i - 1);
            if (LookUpNamedEntity(name, decoded) || DecodeNumericEntity(name, decoded))
            {
                result += decoded;
                i = end;
                continue;
            }
        }
        result += c;
    }
    return result;
}

bool AssignBstr(BSTR* slot, const WideString& text)
{
    if (slot == nullptr)
        return false;
    BSTR copy = SysAllocStringLen(text.c_str(), UINT(text.size()));
    if (copy == nullptr)
        return false;
    SysFreeString(*slot);
    *slot = copy;
    return true;
}
} // namespace VeskCommon
