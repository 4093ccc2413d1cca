// The build's sample pictures seen from the working folder ("images" links
// to the generated content), so the game reads them by name as it does when
// it runs; the link goes with the test's own folder.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace ShellTests
{
inline bool LinkSamplePictures()
{
    std::error_code error;
    std::filesystem::create_directory_symlink(std::string(QUOBBLE_BINARY_DIR) + "/content/images", "images",
                                              error);
    return !error;
}
} // namespace ShellTests
