// "adlist.txt" lines and a downloaded list, parsed and written back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/app/InternetManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vesk::InternetManager manager;
    std::string text((const char*)data, size);
    size_t at = 0;
    while (at <= text.size())
    {
        size_t end = text.find('\n', at);
        manager.ParseEntryLine(text.substr(at, end == std::string::npos ? std::string::npos : end - at), false);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    manager.SelectMoreEntries();
    for (const Vesk::AdEntry& entry : manager.mEntries)
        Vesk::InternetManager::FormatEntryLine(entry);
    for (const std::string& file : manager.mFileQueue)
        Vesk::InternetManager::IsSafeAdPath(file);
    manager.mEntries.clear(); // nothing is written at the end
    return 0;
}
