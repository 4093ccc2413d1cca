// Which addresses the browser stand-in opens, and the launch of the user's
// browser.
#pragma once

#include <string>

namespace NetHost
{
// An http:// or https:// address without blanks or control characters is
// opened as it is; a file:// page opens when it names an existing file below
// the working folder ('\' read as '/'), given back as an absolute path.
bool BrowserTarget(const std::string& theAddress, std::string& theTarget);
// xdg-open with theTarget as its one argument, no shell; true when it ran
// and succeeded.
bool RunBrowser(const std::string& theTarget);
} // namespace NetHost
