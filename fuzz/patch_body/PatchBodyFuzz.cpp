// The patch archive's tables and instructions: the input is the inflated
// body, deflated and framed here so mutations reach the parsers directly.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "updater/PatchArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file = {'D', 'I', 'F', 'F', 'A', 'R', 'C', 'H', 0, 0, 0, 0};
    uLongf packed = compressBound(uLong(size));
    file.resize(12 + packed);
    if (compress2(file.data() + 12, &packed, data, uLong(size), 1) != Z_OK)
        return 0;
    file.resize(12 + packed);
    DiffArchive::PatchArchive archive;
    archive.LoadBytes(file.data(), file.size(), 1 << 22);
    return 0;
}
