// The test switches of the window, input and message-box areas, read from
// the environment (the core areas keep theirs in HostSwitches.h).
// Covers: QUOBBLE_INPUT_SCRIPT, QUOBBLE_MESSAGE_BOXES. Leaves out: nothing.
#pragma once

#include <string>

namespace Win32Host
{
// file of timed input events fed in as if the user made them
inline constexpr const char* kSwitchInputScript = "QUOBBLE_INPUT_SCRIPT";
// "log": message boxes go to stderr and answer with their default button
inline constexpr const char* kSwitchMessageBoxes = "QUOBBLE_MESSAGE_BOXES";

// The frame capture an input-script line "<ms> capture <name>" asked for:
// its name, handed out once (empty when none is due). The display writes
// the next frame it presents as capture-<name>.png in QUOBBLE_CAPTURE.
std::string TakeScriptCapture();
}
