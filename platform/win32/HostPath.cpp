// Covers: Windows-to-host path translation with the case-insensitive retry,
// and the UTF-16/UTF-8 conversions of the wide calls. Leaves out: UNC
// paths (\\server\share is read as /server/share), short (8.3) names.
#include "win32/HostPath.h"

#include "win32/HostExactNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace Win32Host
{
namespace
{
thread_local bool tExactNames = false;

bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool SameIgnoringCase(const char* a, const std::string& b)
{
    size_t i = 0;
    for (; a[i] != '\0' && i < b.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return a[i] == '\0' && i == b.size();
}

// The entry of folder whose name equals component without regard to case;
// empty when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& component)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::string();
    std::string found;
    while (dirent* entry = readdir(dir))
    {
        if (SameIgnoringCase(entry->d_name, component))
        {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string ResolveIgnoringCase(const std::string& path)
{
    std::string result;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/')
    {
        result = "/";
        pos = 1;
    }
    while (pos <= path.size())
    {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(pos, end - pos);
        bool last = end == path.size();
        if (!component.empty())
        {
            std::string candidate = result + component;
            if (component != "." && component != ".." && !Exists(candidate))
            {
                std::string folder = result.empty() ? "." : result;
                std::string match = FindIgnoringCase(folder, component);
                if (match.empty())
                    return result + path.substr(pos);
                candidate = result + match;
            }
            result = candidate;
        }
        if (last)
            break;
        if (result.empty() || result.back() != '/')
            result += '/';
        pos = end + 1;
    }
    return result;
}

}

std::string TranslateSeparators(const char* path)
{
    if (path == nullptr)
        return std::string();
    const char* start = path;
    if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
        path[1] == ':')
        start = path + 2;
    std::string result(start);
    for (char& c : result)
    {
        if (c == '\\')
            c = '/';
    }
    return result;
}

ExactNames::ExactNames() : mWasExact(tExactNames)
{
    tExactNames = true;
}

ExactNames::~ExactNames()
{
    tExactNames = mWasExact;
}

std::string TranslatePath(const char* path)
{
    std::string result = TranslateSeparators(path);
    if (result.empty() || tExactNames || Exists(result))
        return result;
    return ResolveIgnoringCase(result);
}

}
