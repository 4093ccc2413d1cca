// The Win32 stand-in's umbrella header: framework and game code include this
// as they would the Windows header. Each area lives in a header of its own.
#pragma once

#include "win32/WinTypes.h"
