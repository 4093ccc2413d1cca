// The tuned-value tool: finds the site records in the program image, lets
// sites register themselves, and re-reads the marked constants of their
// source files. Main thread only, like the debug key that starts it.
#include "framework/services/TunedValues.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "framework/services/Common.h"

namespace Vesk
{
namespace
{
const size_t kRecordHead = 1 + sizeof(TunedValue*); // state byte and holder pointer
const int kMaxLine = 8192;

struct Site
{
    unsigned char* mRecord;
    int mNumber;
};

struct SourceFile
{
    bool mUsed = false;
    std::multimap<int, Site> mSites; // by line
};

struct SiteTable
{
    std::map<std::string, SourceFile> mFiles;
    std::map<unsigned char*, std::unique_ptr<TunedValue>> mHolders;
    bool mScanned = false;
    int64_t mNewestChange = 0;
};

SiteTable& Table()
{
    static SiteTable table;
    return table;
}

// "VESKMODVAL" spelled out here only at run time, so that this file's own
// text is not taken for a site.
std::string Marker()
{
    std::string marker = "VESK";
    marker += "MODVAL";
    return marker;
}

// A record's marker text: file path, then "line,number" at its end.
bool ReadMarker(const char* theText, size_t theLength, std::string& thePath, int& theLine, int& theNumber)
{
    size_t end = 0;
    while (end < theLength && theText[end] != '\0')
        ++end;
    if (end == theLength)
        return false;
    std::string text(theText, end);
    size_t comma = text.rfind(',');
    if (comma == std::string::npos || comma + 1 >= text.size())
        return false;
    size_t lineStart = comma;
    while (lineStart > 0 && text[lineStart - 1] >= '0' && text[lineStart - 1] <= '9')
        --lineStart;
    if (lineStart == comma || lineStart == 0 ||
        std::sscanf(text.c_str() + lineStart, "%d,%d", &theLine, &theNumber) != 2)
        return false;
    thePath = text.substr(0, lineStart);
    return true;
}

void AddSite(unsigned char* theRecord, const std::string& thePath, int theLine, int theNumber)
{
    SourceFile& file = Table().mFiles[thePath];
    auto range = file.mSites.equal_range(theLine);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second.mRecord == theRecord)
            return;
    }
    file.mSites.insert(std::make_pair(theLine, Site{theRecord, theNumber}));
}

// The site's five (here nine) leading bytes get the holder; the record may
// lie in memory that is not writable.
TunedValue* Register(unsigned char* theRecord, const std::string& thePath)
{
    SiteTable& table = Table();
    table.mFiles[thePath].mUsed = true;
    std::unique_ptr<TunedValue>& holder = table.mHolders[theRecord];
    if (!holder)
        holder.reset(new TunedValue);
    TunedValue* value = holder.get();
    DWORD oldProtect = 0;
    bool unprotected = VirtualProtect(theRecord, kRecordHead, PAGE_READWRITE, &oldProtect) != FALSE;
    theRecord[0] = 0;
    std::memcpy(theRecord + 1, &value, sizeof value);
    if (unprotected)
        VirtualProtect(theRecord, kRecordHead, oldProtect, &oldProtect);
    return value;
}

// Searches one run of image memory for site records. Reads memory the
// sanitizer may keep as red zones between globals, hence no instrumentation.
__attribute__((no_sanitize("address"))) bool SearchRun(const unsigned char* theStart, size_t theSize,
                                                       const std::string& theMarker)
{
    bool found = false;
    size_t length = theMarker.size();
    for (size_t i = kRecordHead; i + length <= theSize; ++i)
    {
        if (theStart[i] != static_cast<unsigned char>(theMarker[0]))
            continue;
        size_t k = 1;
        while (k < length && theStart[i + k] == static_cast<unsigned char>(theMarker[k]))
            ++k;
        if (k < length || theStart[i - kRecordHead] == 0)
            continue;
        // copy the text out of the run before reading it as a marker
        char text[1024];
        size_t available = theSize - (i + length);
        size_t count = available < sizeof text ? available : sizeof text;
        for (size_t c = 0; c < count; ++c)
            text[c] = static_cast<char>(theStart[i + length + c]);
        std::string path;
        int line = 0, number = 0;
        if (ReadMarker(text, count, path, line, number))
        {
            AddSite(const_cast<unsigned char*>(theStart + i - kRecordHead), path, line, number);
            found = true;
        }
    }
    return found;
}

bool Searchable(const MEMORY_BASIC_INFORMATION& theInfo)
{
    if (theInfo.State != MEM_COMMIT || theInfo.Type != MEM_IMAGE || theInfo.Protect == PAGE_NOACCESS)
        return false;
    // devices can be mapped from files too; they are no program image
    char name[512];
    DWORD length = GetMappedFileNameA(GetCurrentProcess(), theInfo.BaseAddress, name, sizeof name);
    return length == 0 || std::strncmp(name, "/dev/", 5) != 0;
}

// Joins neighbouring image regions and searches each run, from address 0 up
// to the first run that holds a site.
void ScanImage()
{
    std::string marker = Marker();
    uintptr_t address = 0;
    uintptr_t runStart = 0;
    uintptr_t runEnd = 0;
    for (;;)
    {
        MEMORY_BASIC_INFORMATION info;
        bool more = VirtualQuery(reinterpret_cast<LPCVOID>(address), &info, sizeof info) == sizeof info &&
                    info.RegionSize != 0;
        uintptr_t base = reinterpret_cast<uintptr_t>(info.BaseAddress);
        bool joins = more && Searchable(info);
        if (joins && runEnd == base && runEnd != 0)
            runEnd = base + info.RegionSize;
        else
        {
            if (runEnd > runStart &&
                SearchRun(reinterpret_cast<const unsigned char*>(runStart), runEnd - runStart, marker))
                return;
            runStart = joins ? base : 0;
            runEnd = joins ? base + info.RegionSize : 0;
        }
        if (!more || base + info.RegionSize <= address)
            break;
        address = base + info.RegionSize;
    }
    if (runEnd > runStart)
        SearchRun(reinterpret_cast<const unsigned char*>(runStart), runEnd - runStart, marker);
}

void ShowProblem(const std::string& theText, const char* theCaption, UINT theIcon)
{
    MessageBoxA(nullptr, theText.c_str(), theCaption, MB_OK | theIcon);
}

// --- reading a tuned value from the text after its "(" ---

bool ParseTunedString(const char* theText, std::string& theValue)
{
    if (*theText != '"')
        return false;
    theValue.clear();
    for (const char* p = theText + 1; *p; ++p)
    {
        if (*p == '"')
            return true;
        if (*p != '\\')
        {
            theValue += *p;
            continue;
        }
        ++p;
        switch (*p)
        {
        case '"':
            theValue += '"';
            break;
        case '\\':
            theValue += '\\';
            break;
        case 'n':
            theValue += '\n';
            break;
        case 't':
            theValue += '\t';
            break;
        default:
            return false;
        }
    }
    return false;
}

bool ParseTunedInt(const char* theText, int& theValue)
{
    const char* p = theText;
    // names of integer constants would be looked up here; none are known,
    // so a name reads as a number and fails
    bool negative = *p == '-';
    if (negative)
        ++p;
    if (!(*p >= '0' && *p <= '9'))
        return false;
    long long value = 0;
    bool hex = false;
    const char* digits = p;
    for (; *p && *p != ')'; ++p)
    {
        char c = *p;
        if ((c == 'x' || c == 'X') && p == digits + 1 && value == 0 && !hex)
        {
            hex = true;
            continue;
        }
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        value = value * (hex ? 16 : 10) + digit;
        if (value > 0xFFFFFFFFLL)
            return false;
    }
    if (*p != ')' || (hex && p == digits + 2))
        return false;
    theValue = static_cast<int>(negative ? -value : value);
    return true;
}

bool ParseTunedDouble(const char* theText, double& theValue)
{
    const char* p = theText;
    bool negative = *p == '-';
    if (negative)
        ++p;
    if (!(*p >= '0' && *p <= '9'))
        return false;
    double value = 0.0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + (*p - '0');
    if (*p == '.')
    {
        double weight = 0.1;
        for (++p; *p >= '0' && *p <= '9'; ++p, weight /= 10)
            value += (*p - '0') * weight;
    }
    if (*p == 'f')
        ++p;
    if (*p != ')')
        return false;
    theValue = negative ? -value : value;
    return true;
}

// One pass over a source file: strings and comments are passed over; every
// "M(" or "Mn(" on a line with that site gives the site its new value.
class SourceReader
{
public:
    SourceReader(const std::string& thePath, SourceFile& theFile) : mPath(thePath), mFile(theFile) {}

    bool Read(FILE* theStream)
    {
        std::unique_ptr<char[]> buffer(new char[kMaxLine + 2]);
        while (std::fgets(buffer.get(), kMaxLine + 1, theStream))
        {
            ++mLine;
            if (!ReadLine(buffer.get()))
                return false;
        }
        if (mInString)
            return Fail("Error parsing quotes");
        if (mInLineComment)
            return Fail("Error parsing c++ comment");
        if (mInBlockComment)
            return Fail("Error parsing c comment");
        return true;
    }

private:
    bool Fail(const char* theWhat)
    {
        ShowProblem(FormatText("ERROR in %s on line %d: %s", mPath.c_str(), mLine, theWhat), "MODVAL ERROR", 0);
        return false;
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // Whether the line goes on with a backslash at its end.
    static bool Continues(const char* theLine)
    {
        size_t length = std::strlen(theLine);
        while (length > 0 && (theLine[length - 1] == '\n' || theLine[length - 1] == '\r'))
            --length;
        return length > 0 && theLine[length - 1] == '\\';
    }

    bool ReadLine(const char* theLine)
    {
        if (mInLineComment)
        {
            mInLineComment = Continues(theLine);
            return true;
        }
        for (const char* p = theLine; *p && *p != '\n' && *p != '\r';)
        {
            if (mInBlockComment)
            {
                if (p[0] == '*' && p[1] == '/')
                {
                    mInBlockComment = false;
                    p += 2;
                }
                else
                    ++p;
                continue;
            }
            if (mInString)
            {
                if (*p == '\\')
                {
                    if (p[1] == '\0' || p[1] == '\n' || p[1] == '\r')
                        return true; // the string goes on in the next line
                    p += 2;
                    continue;
                }
                if (*p == '"')
                    mInString = false;
                ++p;
                continue;
            }
            if (p[0] == '/' && p[1] == '/')
            {
                mInLineComment = Continues(theLine);
                return true;
            }
            if (p[0] == '/' && p[1] == '*')
            {
                mInBlockComment = true;
                p += 2;
                continue;
            }
            if (*p == '"')
            {
                mInString = true;
                ++p;
                continue;
            }
            if (*p == 'M' && (p == theLine || !IsLetter(p[-1])))
            {
                int number = -1;
                const char* open = nullptr;
                if (p[1] == '(')
                {
                    number = 0;
                    open = p + 1;
                }
                else if (p[1] >= '1' && p[1] <= '9' && p[2] == '(')
                {
                    number = p[1] - '0';
                    open = p + 2;
                }
                if (open && !TakeValue(number, open + 1))
                    return false;
            }
            ++p;
        }
        if (mInString)
            return Fail("Error parsing quotes");
        return true;
    }

    bool TakeValue(int theNumber, const char* theText)
    {
        auto range = mFile.mSites.equal_range(mLine);
        for (auto it = range.first; it != range.second; ++it)
        {
            if (it->second.mNumber != theNumber)
                continue;
            TunedValue value;
            if (!ParseTunedString(theText, value.mText) && !ParseTunedInt(theText, value.mInt) &&
                !ParseTunedDouble(theText, value.mDouble))
            {
                ShowProblem(FormatText("ERROR in %s on line %d.  Parsing Error.", mPath.c_str(), mLine),
                            "MODVAL ERROR", 0);
                return false;
            }
            unsigned char* record = it->second.mRecord;
            TunedValue* holder = record[0] == 0 ? Table().mHolders[record].get() : Register(record, mPath);
            if (holder == nullptr)
                holder = Register(record, mPath);
            holder->mInt = value.mInt;
            holder->mDouble = value.mDouble;
            holder->mText = value.mText;
            holder->mOverridden = true;
        }
        return true;
    }

    const std::string& mPath;
    SourceFile& mFile;
    int mLine = 0;
    bool mInString = false;
    bool mInLineComment = false;
    bool mInBlockComment = false;
};
} // namespace

TunedValue* TunedSiteHolder(void* theSite)
{
    unsigned char* record = static_cast<unsigned char*>(theSite);
    if (record[0] == 0)
    {
        TunedValue* holder;
        std::memcpy(&holder, record + 1, sizeof holder);
        return holder;
    }
    std::string path;
    int line = 0, number = 0;
    const char* marker = reinterpret_cast<const char*>(record + kRecordHead);
    std::string expected = Marker();
    if (std::strncmp(marker, expected.c_str(), expected.size()) != 0 ||
        !ReadMarker(marker + expected.size(), 1024, path, line, number))
        return nullptr;
    AddSite(record, path, line, number);
    return Register(record, path);
}

bool ReloadTunedValues()
{
    SiteTable& table = Table();
    if (!table.mScanned)
    {
        table.mScanned = true;
        char program[MAX_PATH];
        DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
        table.mNewestChange = length > 0 ? FileModifiedSeconds(std::string(program, length)) : 0;
        ScanImage();
    }
    bool changed = false;
    std::string parsed;
    for (auto& entry : table.mFiles)
    {
        if (!entry.second.mUsed)
            continue;
        int64_t modified = FileModifiedSeconds(entry.first);
        if (modified > table.mNewestChange)
        {
            table.mNewestChange = modified;
            changed = true;
        }
        if (!parsed.empty())
            parsed += "\r\n  ";
        parsed += entry.first;

        FILE* source = win_fopen(entry.first.c_str(), "rt");
        if (source == nullptr)
        {
            ShowProblem("ERROR: Unable to open " + entry.first + " for reparsing.", "MODVAL ERROR!", MB_ICONERROR);
            return false;
        }
        SourceReader reader(entry.first, entry.second);
        bool read = reader.Read(source);
        std::fclose(source);
        if (!read)
            return false;
    }
    if (changed)
        return true;
    ShowProblem("WARNING: No file changes detected.  Files parsed: \r\n  " + (parsed.empty() ? "none" : parsed),
                "MODVAL WARNING!", MB_ICONWARNING);
    return false;
}

} // namespace Vesk
