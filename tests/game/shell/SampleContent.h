// The build's sample content (bin/main.pak) registered with the pak layer
// once per test program, so pictures read by name as the game reads them.
#pragma once

#include <string>

#include "framework/services/PakFile.h"
#include "framework/services/PakInterface.h"

namespace ShellTests
{
inline bool OpenSampleContent()
{
    static const bool opened = []
    {
        if (!gPakInterface.AddArchive(std::string(QUOBBLE_BINARY_DIR) + "/bin/main.pak"))
            return false;
        PublishPakInterface(&gPakInterface);
        return true;
    }();
    return opened;
}
} // namespace ShellTests
