// Covers: CreateFileA and the handle calls on files, folders, delete, move,
// copy, attributes, working folder, full path names and temp files.
// Leaves out: share modes, overlapped I/O, security attributes; CopyFile
// keeps the permission bits but not the times.
#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "win32/HostHandles.h"
#include "win32/HostPath.h"

namespace Win32Host
{
namespace
{
class FileObject : public HandleObject
{
public:
    explicit FileObject(int fd) : mFd(fd) {}
    ~FileObject() override { close(mFd); }
    int mFd;
};

bool LStat(const std::string& path, struct stat& info)
{
    return lstat(path.c_str(), &info) == 0;
}

// Stores text (with its terminator) when it fits; returns what the Windows
// calls return: the length without terminator, or the size needed with it.
DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer)
{
    if (buffer == nullptr || text.size() + 1 > size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

DWORD CopyOutWide(const std::string& text, DWORD size, LPWSTR buffer)
{
    std::u16string wide = WideFromUtf8(text.c_str());
    if (buffer == nullptr || wide.size() + 1 > size)
        return static_cast<DWORD>(wide.size() + 1);
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    return static_cast<DWORD>(wide.size());
}

bool CopyContents(const std::string& from, const std::string& to, bool failIfExists)
{
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
    {
        SetLastErrorFromErrno(errno);
        return false;
    }
    struct stat info;
    if (fstat(in, &info) != 0 || S_ISDIR(info.st_mode))
    {
        close(in);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    struct stat existing;
    if (failIfExists && LStat(to, existing))
    {
        close(in);
        SetLastError(ERROR_FILE_EXISTS);
        return false;
    }
    // written beside the target and renamed over it, so a failed copy never
    // leaves a half-written target behind
    std::string temp = to + ".XXXXXX";
    int out = mkstemp(&temp[0]);
    if (out < 0)
    {
        SetLastErrorFromErrno(errno);
        close(in);
        return false;
    }
    bool ok = true;
    char block[65536];
    for (;;)
    {
        ssize_t got = read(in, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; done < got;)
        {
            ssize_t put = write(out, block + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
            {
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok)
            break;
    }
    int error = errno;
    fchmod(out, info.st_mode & 07777);
    close(in);
    if (close(out) != 0)
        ok = false;
    if (ok && failIfExists)
    {
        // link refuses an existing target, closing the window rename leaves
        ok = link(temp.c_str(), to.c_str()) == 0;
        error = errno;
        unlink(temp.c_str());
    }
    else if (ok)
    {
        ok = rename(temp.c_str(), to.c_str()) == 0;
        error = errno;
    }
    if (!ok)
    {
        unlink(temp.c_str());
        if (error == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else
            SetLastErrorFromErrno(error);
        return false;
    }
    return true;
}

bool MoveTranslated(const std::string& from, const std::string& to, DWORD flags)
{
    struct stat info;
    if (!LStat(from, info))
    {
        SetLastErrorFromErrno(errno);
        return false;
    }
    struct stat target;
    if (LStat(to, target))
    {
        if (!(flags & MOVEFILE_REPLACE_EXISTING) || S_ISDIR(target.st_mode))
        {
            SetLastError(ERROR_ALREADY_EXISTS);
            return false;
        }
    }
    if (rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISLNK(info.st_mode))
    {
        // a link is moved as a link, whatever it points to
        std::string pointed(PATH_MAX, '\0');
        ssize_t length = readlink(from.c_str(), &pointed[0], pointed.size());
        if (length < 0 || symlink(pointed.substr(0, length).c_str(), to.c_str()) != 0)
        {
            SetLastErrorFromErrno(errno);
            return false;
        }
        unlink(from.c_str());
        return true;
    }
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && !S_ISDIR(info.st_mode))
    {
        if (!CopyContents(from, to, false))
            return false;
        unlink(from.c_str());
        return true;
    }
    SetLastErrorFromErrno(errno);
    return false;
}

DWORD AttributesOf(const std::string& path, struct stat* out)
{
    struct stat info;
    if (!LStat(path, info))
    {
        SetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISLNK(info.st_mode))
    {
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        struct stat pointed;
        if (stat(path.c_str(), &pointed) == 0 && S_ISDIR(pointed.st_mode))
            attributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    else if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (access(path.c_str(), W_OK) != 0 && errno == EACCES)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (attributes == 0)
        attributes = FILE_ATTRIBUTE_NORMAL;
    if (out != nullptr)
        *out = info;
    return attributes;
}

bool SetAttributesTranslated(const std::string& path, DWORD attributes)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        SetLastErrorFromErrno(errno);
        return false;
    }
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= static_cast<mode_t>(~0222);
    else
        mode |= S_IWUSR;
    if (chmod(path.c_str(), mode) != 0)
    {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool DeleteTranslated(const std::string& path)
{
    struct stat info;
    if (LStat(path, info) && S_ISDIR(info.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // unlink removes a symbolic link itself, never what it points at
    if (unlink(path.c_str()) != 0)
    {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool ParentMissing(const std::string& path)
{
    size_t cut = path.rfind('/');
    if (cut == std::string::npos || cut == 0)
        return false;
    struct stat info;
    return stat(path.substr(0, cut).c_str(), &info) != 0;
}

std::string TempFolder()
{
    const char* dir = getenv("TMPDIR");
    std::string folder = (dir != nullptr && dir[0] != '\0') ? dir : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

// Makes "<folder>\<prefix><hex>.TMP"; unique 0 picks a free number and
// creates the file, any other value only forms the name.
UINT TempFileName(const std::string& folder, const std::string& prefix, UINT unique,
                  std::string& name)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '/' && base.back() != '\\')
        base += '/';
    std::string stem = base + prefix.substr(0, 3);
    char digits[16];
    if (unique != 0)
    {
        std::snprintf(digits, sizeof digits, "%X", unique & 0xFFFF);
        name = stem + digits + ".TMP";
        return unique & 0xFFFF;
    }
    UINT start = static_cast<UINT>(getpid() ^ time(nullptr)) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; ++i)
    {
        UINT number = ((start + i) & 0xFFFF);
        if (number == 0)
            continue;
        std::snprintf(digits, sizeof digits, "%X", number);
        name = stem + digits + ".TMP";
        int fd = open(TranslatePath(name.c_str()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      0600);
        if (fd >= 0)
        {
            close(fd);
            return number;
        }
        if (errno != EEXIST)
        {
            SetLastErrorFromErrno(errno);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

std::string NormalizeAbsolute(const std::string& path)
{
    std::string result;
    size_t pos = 0;
    while (pos <= path.size())
    {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string component = path.substr(pos, end - pos);
        if (component == "..")
        {
            size_t cut = result.rfind('/');
            result.erase(cut == std::string::npos ? 0 : cut);
        }
        else if (!component.empty() && component != ".")
            result += "/" + component;
        if (end == path.size())
            break;
        pos = end + 1;
    }
    if (result.empty())
        result = "/";
    if (path.size() > 1 && path.back() == '/' && result.back() != '/')
        result += '/';
    return result;
}
}

FILETIME FileTimeFromUnix(int64_t seconds, long nanoseconds)
{
    uint64_t ticks = static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL +
                     static_cast<uint64_t>(nanoseconds / 100);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

int FileDescriptorOf(HANDLE handle)
{
    std::shared_ptr<FileObject> file = LookupHandleAs<FileObject>(handle);
    return file ? file->mFd : -1;
}
}

using namespace Win32Host;

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD, HANDLE)
{
    if (name == nullptr || name[0] == '\0')
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    bool reads = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    bool writes = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition)
    {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    std::string path = TranslatePath(name);
    struct stat before;
    bool existed = stat(path.c_str(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Opened without waiting, as Windows never waits for the other end of a
    // named pipe: a FIFO with no writer would block here for ever.
    int fd = open(path.c_str(), flags | O_NONBLOCK, 0666);
    if (fd >= 0)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (fd < 0)
    {
        if (errno == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else if (errno == ENOENT && ParentMissing(path))
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            SetLastErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = RegisterHandle(std::make_shared<FileObject>(fd));
    // Windows reports an existing file that CREATE_ALWAYS/OPEN_ALWAYS opened
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                     ? ERROR_ALREADY_EXISTS
                     : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED)
{
    if (read != nullptr)
        *read = 0;
    int fd = FileDescriptorOf(file);
    if (fd < 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD done = 0;
    while (done < toRead)
    {
        ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, toRead - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            SetLastErrorFromErrno(errno);
            if (read != nullptr)
                *read = done;
            return FALSE;
        }
        if (got == 0)
            break;
        done += static_cast<DWORD>(got);
    }
    if (read != nullptr)
        *read = done;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED)
{
    if (written != nullptr)
        *written = 0;
    int fd = FileDescriptorOf(file);
    if (fd < 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD done = 0;
    while (done < toWrite)
    {
        ssize_t put = write(fd, static_cast<const char*>(buffer) + done, toWrite - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
        {
            SetLastErrorFromErrno(put < 0 ? errno : ENOSPC);
            if (written != nullptr)
                *written = done;
            return FALSE;
        }
        done += static_cast<DWORD>(put);
    }
    if (written != nullptr)
        *written = done;
    return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size)
{
    int fd = FileDescriptorOf(file);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    size->QuadPart = info.st_size;
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        return INVALID_FILE_SIZE;
    if (sizeHigh != nullptr)
        *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size.QuadPart);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition,
                      DWORD method)
{
    int fd = FileDescriptorOf(file);
    if (fd < 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR
                 : method == FILE_END ? SEEK_END
                                      : -1;
    if (whence < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    off_t at = lseek(fd, static_cast<off_t>(distance.QuadPart), whence);
    if (at < 0)
    {
        // Windows names a seek before the start this way
        SetLastError(errno == EINVAL ? 131 /* ERROR_NEGATIVE_SEEK */ : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (newPosition != nullptr)
        newPosition->QuadPart = at;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method)
{
    LARGE_INTEGER move;
    if (distanceHigh != nullptr)
        move.QuadPart = static_cast<LONGLONG>((static_cast<uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                              static_cast<DWORD>(distance));
    else
        move.QuadPart = distance;
    LARGE_INTEGER at;
    if (!SetFilePointerEx(file, move, &at, method))
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh != nullptr)
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(at.QuadPart) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(at.QuadPart);
}

BOOL SetEndOfFile(HANDLE file)
{
    int fd = FileDescriptorOf(file);
    off_t at = fd < 0 ? -1 : lseek(fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(fd, at) != 0)
    {
        SetLastError(fd < 0 ? ERROR_INVALID_HANDLE : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file)
{
    int fd = FileDescriptorOf(file);
    if (fd < 0 || fsync(fd) != 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    std::string host = TranslatePath(path);
    if (host.empty())
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (mkdir(host.c_str(), 0777) != 0)
    {
        if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    std::string host = TranslatePath(path);
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    struct stat info;
    if (LStat(host, info) && S_ISLNK(info.st_mode))
    {
        // a link to a folder goes as the link, as a Windows junction does
        struct stat pointed;
        if (stat(host.c_str(), &pointed) != 0 || !S_ISDIR(pointed.st_mode))
        {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        if (unlink(host.c_str()) != 0)
        {
            SetLastErrorFromErrno(errno);
            return FALSE;
        }
        return TRUE;
    }
    if (rmdir(host.c_str()) != 0)
    {
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else
            SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path)
{
    return DeleteTranslated(TranslatePath(path)) ? TRUE : FALSE;
}

BOOL DeleteFileW(LPCWSTR path)
{
    return DeleteFileA(Utf8FromWide(path).c_str());
}

BOOL MoveFileA(LPCSTR from, LPCSTR to)
{
    return MoveFileExA(from, to, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags)
{
    return MoveTranslated(TranslatePath(from), TranslatePath(to), flags) ? TRUE : FALSE;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    return MoveFileExA(Utf8FromWide(from).c_str(), Utf8FromWide(to).c_str(), flags);
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists)
{
    return CopyContents(TranslatePath(from), TranslatePath(to), failIfExists != FALSE) ? TRUE
                                                                                       : FALSE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists)
{
    return CopyFileA(Utf8FromWide(from).c_str(), Utf8FromWide(to).c_str(), failIfExists);
}

DWORD GetFileAttributesA(LPCSTR path)
{
    return AttributesOf(TranslatePath(path), nullptr);
}

BOOL GetFileAttributesExA(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info)
{
    if (level != GetFileExInfoStandard || info == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat status;
    DWORD attributes = AttributesOf(TranslatePath(path), &status);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
    data->dwFileAttributes = attributes;
    data->ftCreationTime = FileTimeFromUnix(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
    data->ftLastAccessTime = FileTimeFromUnix(status.st_atim.tv_sec, status.st_atim.tv_nsec);
    data->ftLastWriteTime = FileTimeFromUnix(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    uint64_t size = S_ISDIR(status.st_mode) ? 0 : static_cast<uint64_t>(status.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    return TRUE;
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes)
{
    return SetAttributesTranslated(TranslatePath(path), attributes) ? TRUE : FALSE;
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes)
{
    return SetFileAttributesA(Utf8FromWide(path).c_str(), attributes);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    char* cwd = getcwd(nullptr, 0);
    if (cwd == nullptr)
    {
        SetLastErrorFromErrno(errno);
        return 0;
    }
    std::string text(cwd);
    free(cwd);
    return CopyOut(text, size, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    std::string host = TranslatePath(path);
    if (host.empty() || chdir(host.c_str()) != 0)
    {
        SetLastErrorFromErrno(host.empty() ? ENOENT : errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    if (name == nullptr || name[0] == '\0')
    {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string path = TranslateSeparators(name);
    if (path[0] != '/')
    {
        char* cwd = getcwd(nullptr, 0);
        if (cwd == nullptr)
        {
            SetLastErrorFromErrno(errno);
            return 0;
        }
        path = std::string(cwd) + "/" + path;
        free(cwd);
    }
    std::string full = NormalizeAbsolute(path);
    DWORD result = CopyOut(full, size, buffer);
    if (filePart != nullptr && buffer != nullptr && result < size)
    {
        size_t cut = full.rfind('/');
        *filePart = (full.back() == '/') ? nullptr : buffer + cut + 1;
    }
    return result;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    return CopyOut(TempFolder(), size, buffer);
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer)
{
    return CopyOutWide(TempFolder(), size, buffer);
}

UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer)
{
    if (folder == nullptr || buffer == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    UINT number = TempFileName(folder, prefix != nullptr ? prefix : "", unique, name);
    if (number == 0)
        return 0;
    if (name.size() + 1 > MAX_PATH)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return number;
}

UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR buffer)
{
    if (folder == nullptr || buffer == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string name;
    UINT number = TempFileName(Utf8FromWide(folder), Utf8FromWide(prefix), unique, name);
    if (number == 0)
        return 0;
    std::u16string wide = WideFromUtf8(name.c_str());
    if (wide.size() + 1 > MAX_PATH)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    return number;
}
