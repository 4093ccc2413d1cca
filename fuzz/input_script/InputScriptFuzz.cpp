// Input scripts over arbitrary bytes, line by line through the loader's
// own reader.
#include <cstdint>
#include <string>

#include "platform/win32/WindowHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at <= text.size())
    {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        Win32Host::ReadsAsInputScriptLine(line);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return 0;
}
