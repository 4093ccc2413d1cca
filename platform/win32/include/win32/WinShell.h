// Shell services: the folder for common application data and opening web
// addresses in the user's browser.
// Covers: SHGetFolderPathA for CSIDL_COMMON_APPDATA ($XDG_DATA_HOME, default
// ~/.local/share; per user, default permissions), also reachable through
// LoadLibrary("shell32.dll") / ("shfolder.dll") and GetProcAddress;
// ShellExecuteA with the "open" verb for http:// and https:// addresses,
// which runs xdg-open with the address as its one argument (no shell).
// Leaves out: every other folder id, documents and programs for
// ShellExecute (the screen-saver password module is in win32/WinPassword.h).
#pragma once

#include "win32/WinTypes.h"

#define CSIDL_APPDATA 0x1A
#define CSIDL_COMMON_APPDATA 0x23
#define SHGFP_TYPE_CURRENT 0

#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
typedef HRESULT(WINAPI* SHGETFOLDERPATHA)(HWND, int, HANDLE, DWORD, LPSTR);

HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder,
                        int show);

#define SHGetFolderPath SHGetFolderPathA
#define ShellExecute ShellExecuteA
