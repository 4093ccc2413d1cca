// Covers: the path-translating C-runtime file calls of win32/WinCrtFiles.h.
// Leaves out: _stat, _findfirst, text-mode newline translation ("t" opens
// as binary, which is what the code reads either way).
#include <windows.h>

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "win32/HostPath.h"

using Win32Host::TranslatePath;
using Win32Host::Utf8FromWide;

namespace
{
std::string HostMode(const char* mode)
{
    std::string result;
    for (const char* c = mode; c != nullptr && *c != '\0'; ++c)
    {
        if (*c != 't')
            result += *c;
    }
    return result;
}
}

FILE* win_fopen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
    {
        errno = EINVAL;
        return nullptr;
    }
    std::string host = TranslatePath(path);
    struct stat info;
    if (stat(host.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)))
    {
        // glibc opens a folder for reading, and waits at a named pipe for a
        // writer; the Windows runtime knows neither as a file
        errno = EACCES;
        return nullptr;
    }
    return std::fopen(host.c_str(), HostMode(mode).c_str());
}

FILE* _wfopen(const WCHAR* path, const WCHAR* mode)
{
    return win_fopen(Utf8FromWide(path).c_str(), Utf8FromWide(mode).c_str());
}

int win_remove(const char* path)
{
    return std::remove(TranslatePath(path).c_str());
}

int win_rename(const char* from, const char* to)
{
    std::string target = TranslatePath(to);
    struct stat info;
    if (lstat(target.c_str(), &info) == 0)
    {
        errno = EEXIST;
        return -1;
    }
    return std::rename(TranslatePath(from).c_str(), target.c_str());
}

int _mkdir(const char* path)
{
    return mkdir(TranslatePath(path).c_str(), 0777);
}

int _wmkdir(const WCHAR* path)
{
    return _mkdir(Utf8FromWide(path).c_str());
}

int _rmdir(const char* path)
{
    return rmdir(TranslatePath(path).c_str());
}

int _unlink(const char* path)
{
    return unlink(TranslatePath(path).c_str());
}

int _chdir(const char* path)
{
    return chdir(TranslatePath(path).c_str());
}

int _access(const char* path, int mode)
{
    // the runtime's modes: 0 exists, 2 write, 4 read, 6 both
    int host = F_OK;
    if (mode & 2)
        host |= W_OK;
    if (mode & 4)
        host |= R_OK;
    return access(TranslatePath(path).c_str(), host);
}

char* _getcwd(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
    {
        errno = EINVAL;
        return nullptr;
    }
    return getcwd(buffer, static_cast<size_t>(size));
}

__time64_t _time64(__time64_t* out)
{
    __time64_t now = static_cast<__time64_t>(std::time(nullptr));
    if (out != nullptr)
        *out = now;
    return now;
}
