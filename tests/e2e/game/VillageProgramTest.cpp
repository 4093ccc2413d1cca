// The real program on the sample content, driven by an input script that
// waits on the state log: a profile on the last level of the first section
// wins it with seven ropes, the doors open on the village, the flight-school
// lives fly in, the casino is bought, opened and spun (its free spin gives
// the zappers the seed pins), the done button shows the section map and
// the next level starts. The run is recorded and played back; frames of the
// village, the shop, the slot machine and the map are captured and checked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "SectionEndRun.h"
#include "game/level/ProfileRecord.h"

namespace
{
using GameProgram::Picture;
using GameProgram::ReadFile;
using GameProgram::ReadStateLog;
using GameProgram::StateLine;
using namespace SectionEnd;

const int kCasinoPrice = 220;
// What the free spin's draw gives on this run: three fly papers, the first
// of the casino's prizes in the profile's record.
const char* const kPinnedReels = "1,1,1";
const int kPinnedPrize = 0;

// The first line at or after theFrom that passes the test; -1 for none.
template <typename Test>
int Find(const std::vector<StateLine>& theLines, int theFrom, Test theTest)
{
    for (int i = std::max(theFrom, 0); i < (int)theLines.size(); ++i)
        if (theTest(theLines[i]))
            return i;
    return -1;
}

// The run from the menu to the next level's start, then closed.
std::string Script()
{
    return SectionEnd::Script() + "1000 close\n";
}

class VillageProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        if (GameProgram::ScriptedRunsSkipped())
            GTEST_SKIP() << "scripted runs of the program are left out (QUOBBLE_SKIP_SCRIPTED_RUNS)";
    }

    static void SetUpTestSuite()
    {
        if (GameProgram::ScriptedRunsSkipped())
            return;
        // Windowed (716 x 537), the size the script's pixels are for.
        sRoot = GameProgram::MakeRoot("quobble-village");
        std::string data = sRoot + "/data";
        sUserData = data + "/Kelvex Entertainment Inc/Quobble/userdata";
        for (const std::string& folder :
             {data + "/Kelvex Entertainment Inc", data + "/Kelvex Entertainment Inc/Quobble", sUserData})
            mkdir(folder.c_str(), 0700);
        std::ofstream(sUserData + "/profiles.dat", std::ios::binary) << ProfileFile();
        std::ofstream(sRoot + "/script.txt") << Script();
        sRecordExit = GameProgram::Run(sRoot, {"-record", "-demofile=" + sRoot + "/village.dmo"},
                                       {"QUOBBLE_INPUT_SCRIPT=" + sRoot + "/script.txt",
                                        "QUOBBLE_STATE_LOG=" + sRoot + "/recorded.log",
                                        "QUOBBLE_CAPTURE=" + sRoot + "/captures"},
                                       sRecordOutput);
        sProfiles = ReadFile(sUserData + "/profiles.dat");
        std::vector<std::string> playEnvironment = {"QUOBBLE_STATE_LOG=" + sRoot + "/played.log"};
        GameProgram::FastPlaybackWhenSanitized(sRoot, playEnvironment);
        sPlayExit = GameProgram::Run(sRoot, {"-play", "-demofile=" + sRoot + "/village.dmo"}, playEnvironment,
                                     sPlayOutput);
    }

    static void TearDownTestSuite()
    {
        if (getenv("QUOBBLE_KEEP_E2E") == nullptr)
            GameProgram::RemoveRoot(sRoot);
    }

    static Picture Capture(const std::string& theName)
    {
        Picture picture;
        std::string path = sRoot + "/captures/capture-" + theName + ".png";
        EXPECT_TRUE(picture.Read(path)) << path;
        return picture;
    }

    static std::string sRoot;
    static std::string sUserData;
    static int sRecordExit;
    static int sPlayExit;
    static std::string sRecordOutput;
    static std::string sPlayOutput;
    static std::string sProfiles;
};

std::string VillageProgram::sRoot;
std::string VillageProgram::sUserData;
int VillageProgram::sRecordExit = -1;
int VillageProgram::sPlayExit = -1;
std::string VillageProgram::sRecordOutput;
std::string VillageProgram::sPlayOutput;
std::string VillageProgram::sProfiles;

bool MachineRed(int r, int g, int b) { return r > 150 && g < 60 && b < 60; }
} // namespace

// One test, so that the run happens once also where each test runs in a
// process of its own; each part checks on after another part failed.
TEST_F(VillageProgram, SectionWonThenTheVillageTheCasinoTheMapAndTheNextLevelShownAndReplayed)
{
    {
        SCOPED_TRACE("section won then the village the casino the map and the next level");
        [&] {
            ASSERT_EQ(sRecordExit, 0) << sRecordOutput;
            EXPECT_EQ(sRecordOutput.find("input script: no state line"), std::string::npos) << sRecordOutput;
            std::vector<StateLine> lines = ReadStateLog(sRoot + "/recorded.log");
            // Level 7 played and won: the profile moves on to the next section.
            int play = Find(lines, 0, [](const StateLine& l) { return l.Int("widget") == 5 && l.Int("level") == 2; });
            ASSERT_GE(play, 0);
            EXPECT_EQ(lines[play].Int("profile_level"), 7);
            int won = Find(lines, play, [](const StateLine& l) { return l.Int("profile_level") == 8; });
            ASSERT_GE(won, 0) << "the scripted ropes did not win level 7";
            EXPECT_GE(lines[won].Int("fill"), 85);
            EXPECT_EQ(lines[won].Int("widget"), 5);
            EXPECT_EQ(lines[won].Int("lives"), 9) << "no rope snapped";

            // The village opens behind the doors; the flight school's two lives.
            int village = Find(lines, won, [](const StateLine& l) { return l.Int("widget") == 7; });
            ASSERT_GE(village, 0);
            EXPECT_EQ(lines[village].Int("village"), 0);
            int before = lines[village].Int("bananas");
            EXPECT_EQ(lines[village].Int("lives"), 9);
            int flying = Find(lines, village, [](const StateLine& l) { return l.Int("village") == 5; });
            ASSERT_GE(flying, 0);
            EXPECT_EQ(lines[flying].Int("lives"), 11);
            int shop = Find(lines, flying, [](const StateLine& l) { return l.Int("village") == 6; });
            ASSERT_GE(shop, 0);

            // The casino bought, opened and spun: the free spin's draw is pinned by
            // the run and costs nothing.
            int bought = Find(lines, shop, [&](const StateLine& l) { return l.Int("bananas") != before; });
            ASSERT_GE(bought, 0);
            EXPECT_EQ(lines[bought].Int("bananas"), before - kCasinoPrice);
            EXPECT_EQ(lines[bought].Int("village"), 6);
            int open = Find(lines, bought, [](const StateLine& l) { return l.Int("slots") >= 0; });
            ASSERT_GE(open, 0);
            EXPECT_EQ(lines[open].Int("village"), 3);
            int spun = Find(lines, open, [](const StateLine& l) { return l.Int("slots") == 1; });
            ASSERT_GE(spun, 0);
            EXPECT_EQ(lines[spun].Text("reels"), kPinnedReels);
            int paid = Find(lines, spun, [](const StateLine& l) { return l.Int("slots") == 2; });
            ASSERT_GE(paid, 0);
            EXPECT_EQ(lines[paid].Int("bananas"), before - kCasinoPrice);
            int closing = Find(lines, paid, [](const StateLine& l) { return l.Int("slots") == 3; });
            ASSERT_GE(closing, 0);

            // Back in the shop, done shows the map (a new section), then the next level.
            int back = Find(lines, closing, [](const StateLine& l) { return l.Int("village") == 6; });
            ASSERT_GE(back, 0);
            EXPECT_EQ(lines[back].Int("slots"), -1);
            int map = Find(lines, back, [](const StateLine& l) { return l.Int("village") == 7; });
            ASSERT_GE(map, 0);
            int done = Find(lines, map, [](const StateLine& l) { return l.Int("village") == 9; });
            ASSERT_GE(done, 0);
            int next = Find(lines, done, [](const StateLine& l) { return l.Int("widget") == 5 && l.Int("level") == 2; });
            ASSERT_GE(next, 0);
            EXPECT_EQ(lines[next].Int("profile_level"), 8);
            EXPECT_EQ(lines[next].Int("lives"), 11);
            EXPECT_EQ(lines[next].Int("fill"), 0);

            // The profile as the visit left it: the casino built, the prize
            // unlocked, the village mark cleared once the level began.
            ASSERT_EQ(sProfiles.size(), (size_t)ProfileRecord::kFileSize);
            ProfileRecord kiki = ProfileRecord::Decode((const uint8_t*)sProfiles.data());
            EXPECT_STREQ(kiki.mName, "Kiki");
            EXPECT_EQ(kiki.mLevel, 8);
            EXPECT_EQ(kiki.mLives, 11);
            EXPECT_EQ(kiki.mRavuvos, before - kCasinoPrice);
            EXPECT_EQ(kiki.mBuildingLevels[kCasino], 1);
            EXPECT_EQ(kiki.mBuildingLevels[kFlightSchool], 2);
            EXPECT_EQ(kiki.mPrizeDisabled[kPinnedPrize], 0);
            EXPECT_EQ(kiki.mInMetaGame, 0);
        }();
    }
    {
        SCOPED_TRACE("played back the run gives the same state log through the casino");
        [&] {
            ASSERT_EQ(sRecordExit, 0) << sRecordOutput;
            ASSERT_EQ(sPlayExit, 0) << sPlayOutput;
            std::string recorded = ReadFile(sRoot + "/recorded.log");
            std::string played = ReadFile(sRoot + "/played.log");
            ASSERT_NE(recorded.find(std::string("reels=") + kPinnedReels), std::string::npos);
            EXPECT_EQ(played, recorded);
            // The machine's seed came out of the demo, not the playback's clock:
            // the runtime generator right after the opening is the same.
            std::vector<StateLine> a = ReadStateLog(sRoot + "/recorded.log");
            std::vector<StateLine> b = ReadStateLog(sRoot + "/played.log");
            int openA = Find(a, 0, [](const StateLine& l) { return l.Int("slots") >= 0; });
            int openB = Find(b, 0, [](const StateLine& l) { return l.Int("slots") >= 0; });
            ASSERT_GE(openA, 0);
            ASSERT_GE(openB, 0);
            EXPECT_EQ(a[openA].Text("runtime"), b[openB].Text("runtime"));
        }();
    }
    {
        SCOPED_TRACE("frames show the village the shop the slot machine and the map");
        [&] {
            ASSERT_EQ(sRecordExit, 0) << sRecordOutput;
            // The shop panel on the right with its three offers; the centre is sky
            // and meadow.
            Picture village = Capture("village");
            ASSERT_EQ(village.mWidth, 716);
            EXPECT_GT(village.Count(590, 120, 680, 440, GameProgram::Parchment), 15000);
            EXPECT_LT(village.Count(250, 150, 450, 380, GameProgram::Parchment), 500);
            // An offer's details in the info window at the centre, the buy tag on
            // the offer.
            Picture offer = Capture("offer");
            EXPECT_GT(offer.Count(250, 170, 470, 360, GameProgram::Parchment), 25000);
            EXPECT_GT(offer.Count(490, 240, 580, 310, [](int r, int g, int b) { return g > 50 && g < 110 && r < 60 && b < 50; }),
                      2000);
            EXPECT_GT(offer.Count(490, 240, 580, 310, [](int r, int g, int b) { return g > 150 && r < 120 && b < 120; }), 300);
            // Once bought: the offer stamped sold, the casino sign arrived below.
            Picture bought = Capture("bought");
            EXPECT_GT(bought.Count(595, 230, 675, 325, [](int r, int g, int b) { return r > 80 && g < 50 && b < 50; }), 500);
            EXPECT_GT(bought.Count(325, 465, 390, 525, [](int r, int g, int b) { return r > 100 && r < 170 && g < 80 && b > 60; }),
                      1000);
            // The slot machine in the middle, the shop slid away to the right.
            Picture slots = Capture("slots");
            EXPECT_GT(slots.Count(170, 70, 550, 490, MachineRed), 40000);
            EXPECT_LT(slots.Count(590, 120, 680, 440, GameProgram::Parchment), 1000);
            Picture prize = Capture("prize");
            EXPECT_GT(prize.Count(170, 70, 550, 490, MachineRed), 40000);
            // The section map over the village.
            Picture map = Capture("map");
            EXPECT_GT(map.Count(100, 80, 620, 460, GameProgram::Parchment), 100000);
        }();
    }
}
