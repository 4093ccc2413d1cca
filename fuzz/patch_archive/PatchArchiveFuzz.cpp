// The patch archive reader over raw file bytes, with a small inflate cap so
// a runaway body stops early.
#include <cstddef>
#include <cstdint>

#include "updater/PatchArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DiffArchive::PatchArchive archive;
    archive.LoadBytes(data, size, 1 << 22);
    return 0;
}
