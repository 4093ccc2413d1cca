// Shell folders and web addresses for ShellExecute.
#include "win32/WinShell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "win32/HostModules.h"
#include "win32/WinError.h"

extern char** environ;

namespace
{
const Win32Host::ModuleExport kShellExports[] = {
    {"SHGetFolderPathA", (FARPROC)(void (*)())&SHGetFolderPathA},
    {"ShellExecuteA", (FARPROC)(void (*)())&ShellExecuteA},
};

struct ShellRegistration
{
    ShellRegistration()
    {
        Win32Host::RegisterBuiltinModule("shell32.dll", kShellExports, 2);
        Win32Host::RegisterBuiltinModule("shfolder.dll", kShellExports, 1);
    }
} gShellRegistration;

// Only plain web addresses: a scheme we open and nothing a command line
// could misread.
bool IsWebAddress(const char* text)
{
    if (!text)
        return false;
    if (std::strncmp(text, "http://", 7) != 0 && std::strncmp(text, "https://", 8) != 0)
        return false;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p)
        if (*p <= 0x20 || *p == 0x7F)
            return false;
    return true;
}
} // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path)
{
    if (!path || (folder & 0xFF) != CSIDL_COMMON_APPDATA)
        return (HRESULT)0x80070057; // E_INVALIDARG
    std::string result;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data)
        result = data;
    else
    {
        const char* home = std::getenv("HOME");
        result = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    if (result.size() >= MAX_PATH)
        return (HRESULT)0x80070057;
    std::memcpy(path, result.c_str(), result.size() + 1);
    return 0;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, int)
{
    if ((verb && std::strcmp(verb, "open") != 0) || (parameters && *parameters))
        return (HINSTANCE)(uintptr_t)SE_ERR_NOASSOC;
    if (!IsWebAddress(file))
        return (HINSTANCE)(uintptr_t)SE_ERR_NOASSOC;
    char program[] = "xdg-open";
    std::string address = file;
    char* argv[] = {program, &address[0], nullptr};
    pid_t child;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return (HINSTANCE)(uintptr_t)SE_ERR_FNF;
    int status = 0;
    // xdg-open hands the address to the browser and returns.
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return (HINSTANCE)(uintptr_t)SE_ERR_NOASSOC;
    return (HINSTANCE)(uintptr_t)42;
}
