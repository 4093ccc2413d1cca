// Replaces a file's contents whole: the bytes go to a temporary made anew
// beside it under a name no other writer uses, and only a complete, flushed
// temporary is renamed over the file, so the old file stays until then.
#pragma once

#include <cstddef>
#include <string>

namespace Vesk
{

// False when the file could not be replaced; the old file is then left as
// it was.
bool WriteFileWhole(const std::string& thePath, const void* theData, size_t theSize);

} // namespace Vesk
