// The screen-saver password module of the Windows 9x line, "PASSWORD.CPL",
// as the stand-in offers it: VerifyScreenSavePwd (window) asks for the
// password in a form window and compares it with the crypt(3) hash kept as
// the REG_SZ value "ScreenSave_Data" of the key "Control Panel\Desktop" of
// HKEY_CURRENT_USER (no password is kept in clear). No value, or a wrong or cancelled
// entry, fails the check. The module is made loadable by
// PasswordRegisterModule.
#pragma once

#include "win32/WinTypes.h"

typedef BOOL(WINAPI* VerifyScreenSavePwdProc)(HWND window);

void PasswordRegisterModule();
