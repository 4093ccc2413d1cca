// Covers: the calls of win32/WinWideFiles.h over lstat, mkdir and flock.
// Leaves out: see the header.
#include "win32/WinError.h"
#include "win32/WinFiles.h"
#include "win32/WinWideFiles.h"

#include <errno.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <string>

#include "win32/HostHandles.h"
#include "win32/HostPath.h"

using Win32Host::TranslatePath;
using Win32Host::Utf8FromWide;
using Win32Host::SetLastErrorFromErrno;

DWORD GetFileAttributesW(LPCWSTR path)
{
    std::string host = TranslatePath(Utf8FromWide(path).c_str());
    struct stat info;
    if (lstat(host.c_str(), &info) != 0)
    {
        SetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISLNK(info.st_mode))
    {
        DWORD attributes = FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat pointed;
        if (stat(host.c_str(), &pointed) == 0 && S_ISDIR(pointed.st_mode))
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
        return attributes;
    }
    if (S_ISDIR(info.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    if (!S_ISREG(info.st_mode))
        return FILE_ATTRIBUTE_DEVICE;
    if ((info.st_mode & S_IWUSR) == 0)
        return FILE_ATTRIBUTE_READONLY;
    return FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security)
{
    std::string host = TranslatePath(Utf8FromWide(path).c_str());
    if (mkdir(host.c_str(), security != nullptr ? 0700 : 0777) != 0)
    {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path)
{
    return RemoveDirectoryA(Utf8FromWide(path).c_str());
}

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE templateFile)
{
    return CreateFileA(Utf8FromWide(name).c_str(), access, share, security, disposition, flags,
                       templateFile);
}

BOOL LockFileEx(HANDLE file, DWORD flags, DWORD, DWORD, DWORD, LPOVERLAPPED)
{
    int fd = Win32Host::FileDescriptorOf(file);
    if (fd < 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int operation = (flags & LOCKFILE_EXCLUSIVE_LOCK) ? LOCK_EX : LOCK_SH;
    if (flags & LOCKFILE_FAIL_IMMEDIATELY)
        operation |= LOCK_NB;
    int result;
    do
        result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        SetLastError(errno == EWOULDBLOCK ? ERROR_LOCK_VIOLATION : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL UnlockFileEx(HANDLE file, DWORD, DWORD, DWORD, LPOVERLAPPED)
{
    int fd = Win32Host::FileDescriptorOf(file);
    if (fd < 0 || flock(fd, LOCK_UN) != 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
