// The sample content as the game sees it: main.pak of the build's program
// folder registered with the pak layer, files read and pictures decoded
// through it.
#pragma once

#include "framework/graphics/ImageLib.h"

#include <memory>
#include <string>

namespace ContentFixture
{
std::string ProgramFolder();
// Registers main.pak once; false when it cannot be read.
bool OpenArchive();
// The whole file from the archive (or the disk when it is not archived);
// false when it is missing.
bool ReadFile(const std::string& theName, std::string& theBytes);
bool InArchive(const std::string& theName);
std::unique_ptr<ImageLib::Image> Picture(const std::string& theName);
} // namespace ContentFixture
