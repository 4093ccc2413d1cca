// The XML reader over arbitrary input. The first byte picks the way in:
// even reads the rest as a file through the pak functions, odd hands it over
// as a text of 16-bit units (pairs of bytes, low byte first).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/services/XMLParser.h"

namespace
{
const std::string& DocumentPath()
{
    static const std::string path = [] {
        const char* folder = getenv("TMPDIR");
        return std::string(folder != nullptr ? folder : "/tmp") + "/quobble-xmlfuzz-" +
               std::to_string(getpid()) + ".xml";
    }();
    return path;
}

void ReadToTheEnd(Vesk::XMLParser& theParser)
{
    Vesk::XMLItem item;
    while (theParser.ReadNext(item))
    {
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    if (theSize == 0)
        return 0;
    const uint8_t* body = theData + 1;
    size_t size = theSize - 1;
    Vesk::XMLParser parser;
    if ((theData[0] & 1) == 0)
    {
        FILE* file = fopen(DocumentPath().c_str(), "wb");
        if (file == nullptr)
            return 0;
        fwrite(body, 1, size, file);
        fclose(file);
        if (parser.Open(DocumentPath()))
            ReadToTheEnd(parser);
        unlink(DocumentPath().c_str());
    }
    else
    {
        Vesk::WideString text;
        for (size_t i = 0; i + 1 < size; i += 2)
            text += static_cast<char16_t>(body[i] | (body[i + 1] << 8));
        parser.UseText(text);
        ReadToTheEnd(parser);
    }
    return 0;
}
