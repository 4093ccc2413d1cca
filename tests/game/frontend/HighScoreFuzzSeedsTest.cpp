// The "highscores.dat" fuzz seeds are made by the table's own writer; a
// mismatch fails, QUOBBLE_UPDATE_SEEDS=1 writes them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/HighScore.h"
#include "tests/game/support/FuzzSeedFiles.h"

namespace
{
std::string FileOf(const HighScoreEntry (&theTable)[kHighScoreRows])
{
    uint8_t bytes[kHighScoreFileSize];
    HighScore::EncodeTable(theTable, bytes);
    return std::string((const char*)bytes, sizeof bytes);
}

std::vector<std::pair<std::string, std::string>> Seeds()
{
    HighScore::SetDefaultTable();
    std::string defaults = FileOf(gHighScores);
    HighScoreEntry hostile[kHighScoreRows] = {};
    hostile[0].mScore = -1;
    std::memset(hostile[0].mName, 'X', kHighScoreNameSize);
    hostile[1].mScore = 0x7FFFFFFF;
    std::memset(hostile[1].mName, 0xFF, kHighScoreNameSize);
    hostile[2].mScore = (int32_t)0x80000000u;
    std::string bad = FileOf(hostile);
    return {{"default.dat", defaults},
            {"hostile.dat", bad},
            {"short.dat", defaults.substr(0, 60)},
            {"long.dat", defaults + std::string(40, '\x7f')}};
}
} // namespace

TEST(HighScoreFuzzSeeds, MatchTheWriter)
{
    ExpectSeedFilesMatch("fuzz/highscores/seeds", Seeds());
}
