// Covers: reading the QUOBBLE_* switches. Leaves out: nothing.
#include "win32/HostSwitches.h"

#include <cstdlib>
#include <cstring>

namespace Win32Host
{
const char* SwitchValue(const char* name)
{
    return std::getenv(name);
}

bool SwitchOn(const char* name)
{
    const char* value = SwitchValue(name);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}
}
