// The clipboard over SDL's text clipboard, global memory blocks and the
// Windows-1252 code page.
#include "win32/WinClipboard.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "WindowHost.h"

namespace
{
struct GlobalBlock
{
    SIZE_T mSize;
    unsigned char* mBytes;
};

std::mutex gLock;
bool gOpen = false;
// The blocks the clipboard owns, freed with it at exit.
struct FormatMap : std::map<UINT, HGLOBAL>
{
    ~FormatMap();
};
FormatMap gFormats;

GlobalBlock* BlockOf(HGLOBAL block)
{
    return (GlobalBlock*)block;
}

std::string Utf8OfCodePoints(const std::u16string& wide)
{
    std::string out;
    for (size_t i = 0; i < wide.size(); ++i)
    {
        uint32_t cp = wide[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp < 0xE000)
            cp = 0xFFFD;
        if (cp < 0x80)
            out += (char)cp;
        else if (cp < 0x800)
        {
            out += (char)(0xC0 | (cp >> 6));
            out += (char)(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            out += (char)(0xE0 | (cp >> 12));
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        }
        else
        {
            out += (char)(0xF0 | (cp >> 18));
            out += (char)(0x80 | ((cp >> 12) & 0x3F));
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string WideOfUtf8(const char* text)
{
    std::u16string out;
    const unsigned char* p = (const unsigned char*)text;
    while (*p)
    {
        uint32_t cp;
        int extra;
        if (*p < 0x80)
            cp = *p, extra = 0;
        else if ((*p & 0xE0) == 0xC0)
            cp = *p & 0x1F, extra = 1;
        else if ((*p & 0xF0) == 0xE0)
            cp = *p & 0x0F, extra = 2;
        else if ((*p & 0xF8) == 0xF0)
            cp = *p & 0x07, extra = 3;
        else
            cp = 0xFFFD, extra = 0;
        ++p;
        for (int i = 0; i < extra; ++i)
        {
            if ((*p & 0xC0) != 0x80)
            {
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (*p++ & 0x3F);
        }
        if (cp >= 0x10000)
        {
            cp -= 0x10000;
            out += (char16_t)(0xD800 + (cp >> 10));
            out += (char16_t)(0xDC00 + (cp & 0x3FF));
        }
        else
            out += (char16_t)cp;
    }
    return out;
}

HGLOBAL BlockOfBytes(const void* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block)
        std::memcpy(BlockOf(block)->mBytes, bytes, size);
    return block;
}

void PublishText(UINT format, HGLOBAL block)
{
    if (!Win32Host::HasVideo())
        return;
    GlobalBlock* b = BlockOf(block);
    std::u16string wide;
    if (format == CF_UNICODETEXT)
    {
        for (SIZE_T i = 0; i + 1 < b->mSize; i += 2)
        {
            char16_t c = (char16_t)(b->mBytes[i] | (b->mBytes[i + 1] << 8));
            if (!c)
                break;
            wide += c;
        }
    }
    else
    {
        for (SIZE_T i = 0; i < b->mSize && b->mBytes[i]; ++i)
            wide += (char16_t)Win32Host::CodePointOfCp1252(b->mBytes[i]);
    }
    SDL_SetClipboardText(Utf8OfCodePoints(wide).c_str());
}
} // namespace

namespace
{
FormatMap::~FormatMap()
{
    for (auto& entry : *this)
        GlobalFree(entry.second);
}
} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    auto* block = new GlobalBlock{bytes, (unsigned char*)std::calloc(bytes ? bytes : 1, 1)};
    (void)flags;
    if (!block->mBytes)
    {
        delete block;
        return nullptr;
    }
    return block;
}

LPVOID GlobalLock(HGLOBAL block)
{
    return block ? BlockOf(block)->mBytes : nullptr;
}

BOOL GlobalUnlock(HGLOBAL block)
{
    return block ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL block)
{
    return block ? BlockOf(block)->mSize : 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (block)
    {
        std::free(BlockOf(block)->mBytes);
        delete BlockOf(block);
    }
    return nullptr;
}

BOOL OpenClipboard(HWND)
{
    std::lock_guard<std::mutex> guard(gLock);
    if (gOpen)
        return FALSE;
    gOpen = true;
    return TRUE;
}

BOOL CloseClipboard()
{
    std::lock_guard<std::mutex> guard(gLock);
    bool wasOpen = gOpen;
    gOpen = false;
    return wasOpen ? TRUE : FALSE;
}

BOOL EmptyClipboard()
{
    std::lock_guard<std::mutex> guard(gLock);
    if (!gOpen)
        return FALSE;
    for (auto& entry : gFormats)
        GlobalFree(entry.second);
    gFormats.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    std::lock_guard<std::mutex> guard(gLock);
    if (!gOpen || !data || (format != CF_TEXT && format != CF_UNICODETEXT))
        return nullptr;
    HGLOBAL& slot = gFormats[format];
    if (slot && slot != data)
        GlobalFree(slot);
    slot = data;
    // The desktop has one text; the wide form, when given, is the richer one.
    if (format == CF_UNICODETEXT || !gFormats.count(CF_UNICODETEXT))
        PublishText(format, data);
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    std::lock_guard<std::mutex> guard(gLock);
    if (!gOpen)
        return nullptr;
    auto found = gFormats.find(format);
    if (found != gFormats.end())
        return found->second;
    if (!Win32Host::HasVideo() || !SDL_HasClipboardText())
        return nullptr;
    char* text = SDL_GetClipboardText();
    std::u16string wide = WideOfUtf8(text ? text : "");
    SDL_free(text);
    HGLOBAL block;
    if (format == CF_UNICODETEXT)
    {
        std::string bytes;
        for (char16_t c : wide)
        {
            bytes += (char)(c & 0xFF);
            bytes += (char)(c >> 8);
        }
        bytes += std::string(2, '\0');
        block = BlockOfBytes(bytes.data(), bytes.size());
    }
    else if (format == CF_TEXT)
    {
        std::string bytes;
        for (char16_t c : wide)
        {
            int b = Win32Host::Cp1252OfCodePoint(c);
            bytes += (char)(b >= 0 ? b : '?');
        }
        block = BlockOfBytes(bytes.c_str(), bytes.size() + 1);
    }
    else
        return nullptr;
    gFormats[format] = block;
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    std::lock_guard<std::mutex> guard(gLock);
    if (gFormats.count(format))
        return TRUE;
    return (format == CF_TEXT || format == CF_UNICODETEXT) && Win32Host::HasVideo() && SDL_HasClipboardText();
}

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int bytes, LPWSTR wide, int wideChars)
{
    if (!text)
        return 0;
    size_t length = bytes < 0 ? std::strlen(text) + 1 : (size_t)bytes;
    std::u16string result;
    if (codePage == CP_UTF8)
        result = WideOfUtf8(std::string(text, length).c_str()) + (bytes < 0 ? std::u16string(1, u'\0') : u"");
    else
        for (size_t i = 0; i < length; ++i)
            result += (char16_t)Win32Host::CodePointOfCp1252((unsigned char)text[i]);
    if (wideChars == 0)
        return (int)result.size();
    if ((size_t)wideChars < result.size() || !wide)
        return 0;
    std::memcpy(wide, result.data(), result.size() * sizeof(char16_t));
    return (int)result.size();
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideChars, LPSTR text, int bytes,
                        LPCSTR defaultChar, LPBOOL usedDefault)
{
    if (!wide)
        return 0;
    size_t length = 0;
    if (wideChars < 0)
    {
        while (wide[length])
            ++length;
        ++length;
    }
    else
        length = (size_t)wideChars;
    std::u16string source(wide, wide + length);
    std::string result;
    bool defaulted = false;
    if (codePage == CP_UTF8)
        result = Utf8OfCodePoints(source);
    else
        for (char16_t c : source)
        {
            int b = Win32Host::Cp1252OfCodePoint(c);
            if (b < 0)
            {
                defaulted = true;
                b = defaultChar ? (unsigned char)*defaultChar : '?';
            }
            result += (char)b;
        }
    if (usedDefault)
        *usedDefault = defaulted ? TRUE : FALSE;
    if (bytes == 0)
        return (int)result.size();
    if ((size_t)bytes < result.size() || !text)
        return 0;
    std::memcpy(text, result.data(), result.size());
    return (int)result.size();
}
