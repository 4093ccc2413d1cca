// The Win32 stand-in's umbrella header: framework and game code include this
// as they would the Windows header. Each area lives in a header of its own.
#pragma once

#include "win32/WinTypes.h"
#include "win32/WinError.h"
#include "win32/WinFiles.h"
#include "win32/WinWideFiles.h"
#include "win32/WinCrtFiles.h"
#include "win32/WinCrtText.h"
#include "win32/WinTime.h"
#include "win32/WinThreads.h"
#include "win32/WinDebug.h"
#include "win32/WinModules.h"
#include "win32/WinVersion.h"
#include "win32/WinFileMapping.h"
#include "win32/WinWindows.h"
#include "win32/WinGdi.h"
#include "win32/WinInstance.h"
#include "win32/WinRegistry.h"
#include "win32/WinShell.h"
#include "win32/WinClipboard.h"
#include "win32/WinMessageBox.h"
#include "win32/WinProcess.h"
