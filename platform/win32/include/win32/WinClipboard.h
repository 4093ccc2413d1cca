// The clipboard, the movable global memory blocks handed to it, and the
// ANSI code page conversions (Windows-1252 <-> UTF-16).
// Covers: OpenClipboard, CloseClipboard, EmptyClipboard, SetClipboardData,
// GetClipboardData, IsClipboardFormatAvailable for CF_TEXT (Windows-1252)
// and CF_UNICODETEXT, shared with the desktop through SDL as UTF-8;
// GlobalAlloc, GlobalLock, GlobalUnlock, GlobalSize, GlobalFree;
// MultiByteToWideChar and WideCharToMultiByte for CP_ACP (Windows-1252) and
// CP_UTF8.
// Leaves out: other formats, clipboard viewers, delayed rendering.
#pragma once

#include "win32/WinTypes.h"

#define CF_TEXT 1
#define CF_UNICODETEXT 13

#define GMEM_FIXED 0x0
#define GMEM_MOVEABLE 0x2
#define GMEM_ZEROINIT 0x40
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

#define CP_ACP 0
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x1

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR wide, int wideChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideChars, LPSTR text, int bytes,
                        LPCSTR defaultChar, LPBOOL usedDefault);
