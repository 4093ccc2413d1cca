// The game's fuzz seeds are made by the tests' own writers: each stored
// seed must match what its writer gives, and QUOBBLE_UPDATE_SEEDS=1 writes
// them again instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

inline void ExpectSeedFilesMatch(const std::string& theFolder,
                                 const std::vector<std::pair<std::string, std::string>>& theSeeds)
{
    bool update = std::getenv("QUOBBLE_UPDATE_SEEDS") != nullptr;
    for (const auto& [name, bytes] : theSeeds)
    {
        std::filesystem::path path = std::filesystem::path(QUOBBLE_SOURCE_DIR) / theFolder / name;
        if (update)
        {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << bytes;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, bytes) << path;
    }
}
