// The stand-in's test switches, read from the environment. Every switch name
// lives here so the README's table and the code agree.
// Covers: the QUOBBLE_* variables of the core areas. Leaves out: nothing.
#pragma once

namespace Win32Host
{
// time advances only when the program sleeps
inline constexpr const char* kSwitchVirtualClock = "QUOBBLE_VIRTUAL_CLOCK";
// OutputDebugString text goes to stderr
inline constexpr const char* kSwitchDebugOutput = "QUOBBLE_DEBUG_OUTPUT";
// comma-separated module names that LoadLibrary treats as missing
inline constexpr const char* kSwitchHideModules = "QUOBBLE_HIDE_MODULES";
// "major.minor" reported by GetVersionEx (default 6.1)
inline constexpr const char* kSwitchWindowsVersion = "QUOBBLE_WINDOWS_VERSION";

// The variable's value, or null when it is unset.
const char* SwitchValue(const char* name);
// True when the variable is set to anything but "", "0".
bool SwitchOn(const char* name);
}
