// The system sound call of the debug keys.
// Covers: PlaySoundA of a file name with SND_ASYNC: TRUE when the file
// exists. Leaves out: playing it (there are no system sounds here),
// aliases, resources, memory images, looping and stopping.
#pragma once

#include "win32/WinTypes.h"

#define SND_ASYNC 0x0001

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
