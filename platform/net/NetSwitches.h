// The test switches of the network and browser stand-ins, read from the
// environment; the README's table lists them.
#pragma once

namespace NetHost
{
// "log": browser pages are written to stderr instead of being opened
inline constexpr const char* kSwitchBrowser = "QUOBBLE_BROWSER";
}
