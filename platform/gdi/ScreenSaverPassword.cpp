// The built-in "PASSWORD.CPL" and its password prompt.
#include "win32/WinPassword.h"

#include <windows.h>
#include <win32/WinForms.h>

#include <crypt.h>

#include <atomic>
#include <cstring>
#include <string>

#include "win32/HostModules.h"

namespace
{
enum
{
    ID_PROMPT = 1,
    ID_PASSWORD,
    ID_OK,
    ID_CANCEL
};

std::string StoredHash()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::string();
    char value[512] = {0};
    DWORD size = sizeof(value) - 1;
    DWORD type = 0;
    std::string hash;
    if (RegQueryValueExA(key, "ScreenSave_Data", nullptr, &type, (BYTE*)value, &size) == ERROR_SUCCESS &&
        type == REG_SZ)
        hash.assign(value, strnlen(value, size));
    RegCloseKey(key);
    return hash;
}

bool Matches(const std::string& thePassword, const std::string& theHash)
{
    if (theHash.empty())
        return false;
    crypt_data work;
    std::memset(&work, 0, sizeof(work));
    const char* computed = crypt_r(thePassword.c_str(), theHash.c_str(), &work);
    // a failed crypt gives a text starting with '*', never a match
    return computed != nullptr && computed[0] != '*' && theHash == computed;
}

BOOL WINAPI VerifyScreenSavePwd(HWND)
{
    std::string hash = StoredHash();
    Win32Host::FormControl prompt = {Win32Host::FORM_TEXT, ID_PROMPT, {8, 8, 272, 28}, "Type your screen saver password:"};
    Win32Host::FormControl password = {Win32Host::FORM_EDIT, ID_PASSWORD, {8, 32, 272, 52}, ""};
    password.mPassword = true;
    Win32Host::FormControl ok = {Win32Host::FORM_BUTTON, ID_OK, {8, 60, 136, 84}, "OK"};
    Win32Host::FormControl cancel = {Win32Host::FORM_BUTTON, ID_CANCEL, {144, 60, 272, 84}, "Cancel"};
    // Return in the box is OK; an unattended run cancels
    ok.mDefault = true;
    Win32Host::FormWindow window("Windows Screen Saver", 200, 200, 280, 92, {prompt, password, ok, cancel},
                                 ID_PASSWORD);
    int pressed = -1;
    while ((pressed = window.Pump()) < 0)
        Sleep(10);
    std::string typed = window.Text(ID_PASSWORD);
    bool passed = pressed == ID_OK && Matches(typed, hash);
    std::fill(typed.begin(), typed.end(), '\0');
    return passed ? TRUE : FALSE;
}
} // namespace

void PasswordRegisterModule()
{
    // made here: the caller may register during static initialisation
    static const Win32Host::ModuleExport kExports[] = {
        {"VerifyScreenSavePwd", Win32Host::AsExport(&VerifyScreenSavePwd)},
    };
    static std::atomic<bool> registered{false};
    if (!registered.exchange(true))
        Win32Host::RegisterBuiltinModule("PASSWORD.CPL", kExports, 1);
}
