// Message boxes. With QUOBBLE_MESSAGE_BOXES=log, or when there is no display
// to show them on, the caption and text go to stderr and the box answers
// with its default button; otherwise SDL shows the box.
// Covers: MessageBoxA, MessageBoxW with the MB_OK, MB_OKCANCEL, MB_YESNO,
// MB_YESNOCANCEL, MB_RETRYCANCEL button sets, MB_DEFBUTTON1..3 and the
// icon flags (error, warning, information; question shows as information).
// Leaves out: help buttons, MB_ABORTRETRYIGNORE's third button order, owner
// modality.
#pragma once

#include "win32/WinTypes.h"

#define MB_OK 0x0
#define MB_OKCANCEL 0x1
#define MB_ABORTRETRYIGNORE 0x2
#define MB_YESNOCANCEL 0x3
#define MB_YESNO 0x4
#define MB_RETRYCANCEL 0x5
#define MB_ICONERROR 0x10
#define MB_ICONHAND 0x10
#define MB_ICONSTOP 0x10
#define MB_ICONQUESTION 0x20
#define MB_ICONWARNING 0x30
#define MB_ICONEXCLAMATION 0x30
#define MB_ICONINFORMATION 0x40
#define MB_ICONASTERISK 0x40
#define MB_DEFBUTTON1 0x0
#define MB_DEFBUTTON2 0x100
#define MB_DEFBUTTON3 0x200
#define MB_APPLMODAL 0x0
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_SETFOREGROUND 0x10000
#define MB_TOPMOST 0x40000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags);

#define MessageBox MessageBoxA
