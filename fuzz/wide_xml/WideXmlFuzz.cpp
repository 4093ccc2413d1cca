// The wide XML reader over both its inputs: the bytes widened one per
// character as text, and the same bytes through the decoding byte input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "updater/XMLParser.h"

namespace
{
void ReadAll(VeskCommon::XMLParser& reader)
{
    VeskCommon::XMLElement item;
    for (int i = 0; i < 100000 && reader.NextElement(item); ++i)
    {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    VeskCommon::XMLParser text;
    text.SetText(VeskCommon::WidenText(bytes));
    ReadAll(text);
    VeskCommon::XMLParser decoded;
    decoded.SetBytes(bytes);
    ReadAll(decoded);
    return 0;
}
