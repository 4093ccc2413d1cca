// Covers: FindFirstFileA/W, FindNextFileA/W, FindClose with '*' and '?'
// wildcards in the last component. Leaves out: FindFirstFileEx, alternate
// names; names longer than MAX_PATH - 1 bytes are skipped.
#include <windows.h>

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win32/HostHandles.h"
#include "win32/HostPath.h"

namespace Win32Host
{
namespace
{
struct FoundEntry
{
    std::string mName;
    DWORD mAttributes;
    FILETIME mCreated;
    FILETIME mAccessed;
    FILETIME mWritten;
    uint64_t mSize;
};

class FindObject : public HandleObject
{
public:
    std::vector<FoundEntry> mEntries;
    size_t mNext = 0;
};

unsigned char Fold(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// '*' any run, '?' any one byte, case-insensitive; backtracks only to the
// last '*', so the cost stays linear in practice.
bool MatchesPlain(const char* pattern, const char* name)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0')
    {
        if (*pattern == '*')
        {
            star = pattern++;
            resume = name;
        }
        else if (*pattern != '\0' &&
                 (*pattern == '?' || Fold(static_cast<unsigned char>(*pattern)) ==
                                         Fold(static_cast<unsigned char>(*name))))
        {
            ++pattern;
            ++name;
        }
        else if (star != nullptr)
        {
            pattern = star + 1;
            name = ++resume;
        }
        else
            return false;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// As Windows does, a trailing ".*" also matches a name without an extension.
bool Matches(const std::string& pattern, const char* name)
{
    if (MatchesPlain(pattern.c_str(), name))
        return true;
    size_t n = pattern.size();
    return n >= 2 && pattern.compare(n - 2, 2, ".*") == 0 && std::strchr(name, '.') == nullptr &&
           MatchesPlain(pattern.substr(0, n - 2).c_str(), name);
}

bool Describe(const std::string& folder, const std::string& name, FoundEntry& entry)
{
    if (name.size() >= MAX_PATH)
        return false;
    std::string path = folder + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return false;
    entry.mName = name;
    entry.mAttributes = 0;
    if (S_ISLNK(info.st_mode))
    {
        entry.mAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat pointed;
        if (stat(path.c_str(), &pointed) == 0 && S_ISDIR(pointed.st_mode))
            entry.mAttributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    else if (S_ISDIR(info.st_mode))
        entry.mAttributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(info.st_mode & S_IWUSR))
        entry.mAttributes |= FILE_ATTRIBUTE_READONLY;
    if (entry.mAttributes == 0)
        entry.mAttributes = FILE_ATTRIBUTE_NORMAL;
    entry.mCreated = FileTimeFromUnix(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    entry.mAccessed = FileTimeFromUnix(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    entry.mWritten = FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    entry.mSize = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    return true;
}

bool NameBefore(const FoundEntry& a, const FoundEntry& b)
{
    // "." and ".." first, then by name without regard to case
    auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
    if (rank(a.mName) != rank(b.mName))
        return rank(a.mName) < rank(b.mName);
    size_t n = std::min(a.mName.size(), b.mName.size());
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char x = Fold(static_cast<unsigned char>(a.mName[i]));
        unsigned char y = Fold(static_cast<unsigned char>(b.mName[i]));
        if (x != y)
            return x < y;
    }
    if (a.mName.size() != b.mName.size())
        return a.mName.size() < b.mName.size();
    return a.mName < b.mName;
}

HANDLE StartSearch(const char* pattern, FoundEntry& first)
{
    std::string text = TranslateSeparators(pattern);
    size_t cut = text.rfind('/');
    std::string folderPart = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
    std::string namePart = cut == std::string::npos ? text : text.substr(cut + 1);
    if (namePart.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder = folderPart.empty() ? std::string() : TranslatePath(folderPart.c_str());
    if (!folder.empty() && folder.back() != '/')
        folder += '/';

    auto search = std::make_shared<FindObject>();
    bool wild = namePart.find_first_of("*?") != std::string::npos;
    if (!wild)
    {
        // a plain name is looked up the way every other call looks names up
        std::string resolved = TranslatePath((folder + namePart).c_str());
        size_t slash = resolved.rfind('/');
        FoundEntry entry;
        if (Describe(slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1),
                     slash == std::string::npos ? resolved : resolved.substr(slash + 1), entry))
            search->mEntries.push_back(entry);
    }
    else
    {
        DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
        if (dir == nullptr)
        {
            SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                              : SetLastErrorFromErrno(errno));
            return INVALID_HANDLE_VALUE;
        }
        const std::string& wanted = namePart;
        while (dirent* item = readdir(dir))
        {
            FoundEntry entry;
            if (Matches(wanted, item->d_name) && Describe(folder, item->d_name, entry))
                search->mEntries.push_back(entry);
        }
        closedir(dir);
        std::sort(search->mEntries.begin(), search->mEntries.end(), NameBefore);
    }
    if (search->mEntries.empty())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    first = search->mEntries[0];
    search->mNext = 1;
    return RegisterHandle(search);
}

bool NextEntry(HANDLE handle, FoundEntry& entry)
{
    std::shared_ptr<FindObject> search = LookupHandleAs<FindObject>(handle);
    if (!search)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (search->mNext >= search->mEntries.size())
    {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    entry = search->mEntries[search->mNext++];
    return true;
}

template <class Data> void FillCommon(const FoundEntry& entry, Data* data)
{
    data->dwFileAttributes = entry.mAttributes;
    data->ftCreationTime = entry.mCreated;
    data->ftLastAccessTime = entry.mAccessed;
    data->ftLastWriteTime = entry.mWritten;
    data->nFileSizeHigh = static_cast<DWORD>(entry.mSize >> 32);
    data->nFileSizeLow = static_cast<DWORD>(entry.mSize);
    data->dwReserved0 = 0;
    data->dwReserved1 = 0;
}

void Fill(const FoundEntry& entry, WIN32_FIND_DATAA* data)
{
    std::memset(data, 0, sizeof *data);
    FillCommon(entry, data);
    std::memcpy(data->cFileName, entry.mName.c_str(), entry.mName.size() + 1);
}

void Fill(const FoundEntry& entry, WIN32_FIND_DATAW* data)
{
    std::memset(data, 0, sizeof *data);
    FillCommon(entry, data);
    std::u16string wide = WideFromUtf8(entry.mName.c_str());
    wide.resize(std::min<size_t>(wide.size(), MAX_PATH - 1));
    std::memcpy(data->cFileName, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
}
}
}

using namespace Win32Host;

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    FoundEntry first;
    HANDLE handle = StartSearch(pattern, first);
    if (handle != INVALID_HANDLE_VALUE)
        Fill(first, data);
    return handle;
}

BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data)
{
    FoundEntry entry;
    if (!NextEntry(search, entry))
        return FALSE;
    Fill(entry, data);
    return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    FoundEntry first;
    HANDLE handle = StartSearch(Utf8FromWide(pattern).c_str(), first);
    if (handle != INVALID_HANDLE_VALUE)
        Fill(first, data);
    return handle;
}

BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data)
{
    FoundEntry entry;
    if (!NextEntry(search, entry))
        return FALSE;
    Fill(entry, data);
    return TRUE;
}

BOOL FindClose(HANDLE search)
{
    if (!LookupHandleAs<FindObject>(search) || !ReleaseHandle(search))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
