// Covers: GetLastError, SetLastError, errno translation. Leaves out:
// FormatMessage.
#include "win32/WinError.h"

#include <cerrno>

namespace
{
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return tLastError;
}

void SetLastError(DWORD code)
{
    tLastError = code;
}

namespace Win32Host
{
DWORD SetLastErrorFromErrno(int error)
{
    DWORD code;
    switch (error)
    {
    case 0: code = ERROR_SUCCESS; break;
    case ENOENT: code = ERROR_FILE_NOT_FOUND; break;
    case ENOTDIR: code = ERROR_PATH_NOT_FOUND; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: code = ERROR_ACCESS_DENIED; break;
    case EEXIST: code = ERROR_ALREADY_EXISTS; break;
    case ENOTEMPTY: code = ERROR_DIR_NOT_EMPTY; break;
    case EMFILE:
    case ENFILE: code = ERROR_TOO_MANY_OPEN_FILES; break;
    case ENOMEM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case ENOSPC: code = ERROR_DISK_FULL; break;
    case EBADF: code = ERROR_INVALID_HANDLE; break;
    case EINVAL: code = ERROR_INVALID_PARAMETER; break;
    case ENAMETOOLONG: code = ERROR_INVALID_NAME; break;
    case EBUSY:
    case ETXTBSY: code = ERROR_SHARING_VIOLATION; break;
    default: code = ERROR_ACCESS_DENIED; break;
    }
    SetLastError(code);
    return code;
}
}
