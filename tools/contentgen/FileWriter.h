// Writes a generated file whole: through a temporary file beside it and a
// rename, making the folders on the way, so a failed run leaves the old
// file in place.
#pragma once

#include <string>

bool WriteFileAtomically(const std::string& thePath, const std::string& theBytes, std::string& theError);
