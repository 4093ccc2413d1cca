// A linker map file read line by line, then used on a crash text that
// names addresses of every segment it mentions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/app/CrashHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vesk::MapFileTables tables;
    std::string text((const char*)data, size);
    size_t at = 0;
    while (at <= text.size())
    {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 4096)
            line.resize(4096);
        tables.ReadLine(line);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    std::string crash = "Logical Address: 0001:00001234\r\n0002:00000010 0001:FFFFFFFF 0:1 " + text.substr(0, 64);
    tables.Symbolize(crash);
    return 0;
}
