// The patch archive reader, with a small inflate cap so a runaway body stops
// early. An input whose first byte is odd is the raw archive file; an even
// one is the archive body itself, which is compressed and put behind the
// file header here, so the fuzzer's changes reach the body's tables.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "updater/PatchArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    DiffArchive::PatchArchive archive;
    if (data[0] & 1)
    {
        archive.LoadBytes(data + 1, size - 1, 1 << 22);
        return 0;
    }
    std::vector<uint8_t> file = {'D', 'I', 'F', 'F', 'A', 'R', 'C', 'H', 0, 0, 0, 0};
    uLongf packed = compressBound(static_cast<uLong>(size - 1));
    file.resize(12 + packed);
    if (compress2(file.data() + 12, &packed, data + 1, static_cast<uLong>(size - 1), Z_BEST_SPEED) != Z_OK)
        return 0;
    file.resize(12 + packed);
    archive.LoadBytes(file.data(), file.size(), 1 << 22);
    return 0;
}
