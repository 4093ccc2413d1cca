// The end of a start-up that lacks a music library or one of its entry
// points: an error box, then the process ends with a failure code.
#pragma once

#include <string>

namespace Vesk
{
[[noreturn]] void MusicLibraryFailure(const std::string& theMessage);
}
