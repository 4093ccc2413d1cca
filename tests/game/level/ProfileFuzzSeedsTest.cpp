// The "profiles.dat" fuzz seeds are made by the tests' own writer; a
// mismatch fails, QUOBBLE_UPDATE_SEEDS=1 writes them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProfileFileWriter.h"
#include "tests/game/support/FuzzSeedFiles.h"

namespace
{
std::vector<std::pair<std::string, std::string>> Seeds()
{
    ProfileFields records[8];
    for (int i = 0; i < 8; ++i)
        records[i].mName = "Player" + std::to_string(i + 1);
    std::string fresh = ProfileFileBytes(records);

    records[0].mName = "Kiki";
    records[0].mInUse = 1;
    records[0].mCurrent = 1;
    records[0].mLevel = 20;
    records[0].mScore = 1234567;
    records[0].mBuildings[1] = 3;
    records[0].mBuildings[9] = 3;
    records[1].mName = "Bo";
    records[1].mInUse = 1;
    records[1].mInMetaGame = 1;
    records[1].mOffers[0] = 4;
    std::string twoUsed = ProfileFileBytes(records);

    ProfileFields hostile[8];
    hostile[0].mInUse = 1;
    hostile[0].mLevel = 0x7FFFFFFF;
    hostile[1].mInUse = 1;
    hostile[1].mBuildings[1] = 1000;
    hostile[2].mName = std::string(32, 'Z');
    hostile[2].mInUse = 1;
    hostile[3].mInUse = 1;
    hostile[3].mCurrent = 1;
    hostile[3].mName = "Good";
    std::string bad = ProfileFileBytes(hostile);

    return {{"fresh.dat", fresh},
            {"two-used.dat", twoUsed},
            {"hostile.dat", bad},
            {"short.dat", fresh.substr(0, 1151)},
            {"long.dat", fresh + '\0'}};
}
}

TEST(ProfileFuzzSeeds, MatchTheWriter)
{
    ExpectSeedFilesMatch("fuzz/profiles/seeds", Seeds());
}
