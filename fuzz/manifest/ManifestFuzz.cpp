// The update manifest reader over text widened one byte per character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "updater/ContentUpdateManifestParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Nimbrel::ContentUpdateManifestParser parser;
    if (parser.Parse(VeskCommon::WidenText(std::string(reinterpret_cast<const char*>(data), size))))
    {
        std::vector<IContentVersionInformation*> entries;
        parser.GetPlatform(u"Windows", entries);
        for (IContentVersionInformation* entry : entries)
            entry->Release();
    }
    return 0;
}
