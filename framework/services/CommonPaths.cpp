#include <windows.h>

#include "framework/services/Common.h"

namespace Vesk
{
namespace
{
bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

size_t LastSeparator(const std::string& thePath)
{
    return thePath.find_last_of("\\/");
}

constexpr int64_t kFileTimeAt1970 = 116444736000000000LL;

bool IsLink(const std::string& thePath)
{
    DWORD attributes = GetFileAttributesA(thePath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}
}

std::string CurrentDirectory()
{
    char buffer[256];
    if (_getcwd(buffer, sizeof buffer) == nullptr)
        return std::string();
    return buffer;
}

std::string AbsolutePathOf(const std::string& thePath)
{
    return ResolvePathAgainst(thePath, CurrentDirectory());
}

std::string ResolvePathAgainst(const std::string& thePath, const std::string& theBase)
{
    if (thePath.size() >= 2 && thePath[1] == ':')
        return thePath;
    char separator = (thePath.find('\\') != std::string::npos || theBase.find('\\') != std::string::npos)
                         ? '\\'
                         : '/';
    std::string base = theBase;
    std::string drive;
    if (base.size() >= 2 && base[1] == ':')
    {
        drive = base.substr(0, 2);
        base.erase(0, 2);
    }
    if (!base.empty() && !IsSeparator(base.back()))
        base += separator;
    std::string rest = thePath;
    while (!base.empty())
    {
        size_t cut = rest.find_first_of("\\/");
        if (cut == std::string::npos)
            break;
        std::string component = rest.substr(0, cut);
        rest.erase(0, cut + 1);
        if (component == "..")
        {
            // the base always ends in a separator here; its last component
            // lies between the separator before that one and the end
            size_t previous = base.size() >= 2 ? base.find_last_of("\\/", base.size() - 2) : std::string::npos;
            std::string last = previous == std::string::npos ? base.substr(0, base.size() - 1)
                                                             : base.substr(previous + 1, base.size() - previous - 2);
            if (last == "..")
                base += std::string("..") + separator;
            else if (previous == std::string::npos)
                base.clear();
            else
                base.erase(previous + 1);
        }
        else if (component.empty())
        {
            base = std::string(1, separator);
            break;
        }
        else if (component != ".")
        {
            base += component + separator;
            break;
        }
    }
    std::string result = base + rest;
    for (char& c : result)
    {
        if (IsSeparator(c))
            c = separator;
    }
    return drive + result;
}

std::string FileStemOf(const std::string& thePath)
{
    size_t slash = LastSeparator(thePath);
    size_t dot = thePath.rfind('.');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return thePath.substr(start, dot - start);
    return thePath.substr(start);
}

std::string DirectoryPartOf(const std::string& thePath)
{
    size_t slash = LastSeparator(thePath);
    return slash == std::string::npos ? std::string() : thePath.substr(0, slash);
}

std::string StripTrailingSeparator(const std::string& thePath)
{
    if (!thePath.empty() && IsSeparator(thePath.back()))
        return thePath.substr(0, thePath.size() - 1);
    return thePath;
}

std::string EnsureTrailingSeparator(const std::string& thePath)
{
    if (thePath.empty() || IsSeparator(thePath.back()))
        return thePath;
    return thePath + '\\';
}

bool PathExists(const std::string& thePath)
{
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(thePath.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

void MakeDirectoryPath(const std::string& thePath)
{
    for (size_t i = 0; i < thePath.size(); ++i)
    {
        if (IsSeparator(thePath[i]) && i > 0)
            _mkdir(thePath.substr(0, i).c_str());
    }
    _mkdir(thePath.c_str());
}

bool DeleteFolderTree(const std::string& theFolder)
{
    if (theFolder.size() < 2)
        return false;
    // a link is removed as the link: its target is never walked
    std::string bare = StripTrailingSeparator(theFolder);
    if (IsLink(bare))
        return RemoveDirectoryA(bare.c_str()) || DeleteFileA(bare.c_str());
    std::string folder = EnsureTrailingSeparator(theFolder);
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((folder + "*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    do
    {
        std::string name = data.cFileName;
        std::string path = folder + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        {
            bool removed = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path.c_str())
                                                                              : DeleteFileA(path.c_str());
            ok = removed && ok;
        }
        else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (name != "." && name != "..")
                ok = DeleteFolderTree(path) && ok;
        }
        else
            ok = DeleteFileA(path.c_str()) && ok;
    } while (FindNextFileA(search, &data));
    FindClose(search);
    if (_rmdir(theFolder.c_str()) != 0)
        ok = false;
    return ok;
}

int64_t FileModifiedSeconds(const std::string& thePath)
{
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(thePath.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(search);
    int64_t time = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                        data.ftLastWriteTime.dwLowDateTime);
    return (time - kFileTimeAt1970) / 10000000;
}

// The user-data folder stays the user's own: no access is widened, and the
// callers see the grant succeed.
bool GrantEveryoneAccess(const std::string&)
{
    return true;
}
}
