// The game program plays level 0 to a win by scripted mouse input alone: a
// first run finds where the field lies in the window and when the monkey
// may aim; the second moves, clicks and right-clicks ropes across the field
// until 85 percent is filled, clicks the statistics away and exits; a third
// run reads the profiles back and writes them unchanged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameProgram.h"

namespace
{
// The script waits on the state log for the idle menu (the loading thread's
// share of the virtual clock varies), and its times count from then: a name
// typed into the new-player window (fresh user data opens it), Play, then
// Play on the map at kMenuClickMs, which starts the level.
const char* const kMenuWait = "0 wait 600000 widget=3 screen=doors:0\n";
const int kMenuClickMs = 7500;
// The probe waits for the first preview after the intro's skip, then rests
// on two points for kRestsMs.
const int kProbeWaitMs = kMenuClickMs + 6100;
const int kRestsMs = 5500;

using GameProgram::Picture;
using GameProgram::ReadFile;
using GameProgram::ReadStateLog;
using GameProgram::StateLine;

int32_t RecordInt(const std::string& theFile, int theRecord, int theOffset)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= (uint32_t)(uint8_t)theFile[theRecord * 144 + theOffset + i] << (8 * i);
    return (int32_t)bits;
}

class PlayerLevelWin : public GameProgram::ScriptedRunTest
{
protected:
    static void SetUpTestSuite()
    {
        if (GameProgram::ScriptedRunsSkipped())
            return;
        sRoot = GameProgram::MakeRoot("quobble-win-e2e");
        mkdir((sRoot + "/probe").c_str(), 0700);
        Probe();
        if (!sCalibrated)
            return;
        Play();
        sProfilesAfterPlay = FindProfiles();
        // A run that only starts and exits reads the profiles and writes them back.
        std::ofstream(sRoot + "/again.txt") << kMenuWait << "1000 close\n";
        std::string output;
        // Started right after the last one exited, the program may still
        // find that instance's single-instance mark and leave at once.
        for (int attempt = 0; attempt < 5 && !std::filesystem::exists(sRoot + "/again.log"); ++attempt)
        {
            if (attempt > 0)
                usleep(500 * 1000);
            sAgainExit = Run({"QUOBBLE_INPUT_SCRIPT=" + sRoot + "/again.txt",
                              "QUOBBLE_STATE_LOG=" + sRoot + "/again.log"},
                             output);
        }
        sProfilesAfterAgain = FindProfiles();
    }

    static void TearDownTestSuite()
    {
        if (getenv("QUOBBLE_KEEP_E2E") != nullptr)
            return;
        GameProgram::RemoveRoot(sRoot);
    }

    static int Run(const std::vector<std::string>& theExtra, std::string& theOutput)
    {
        return GameProgram::Run(sRoot, {}, theExtra, theOutput);
    }

    static std::string FindProfiles()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sRoot + "/data"))
        {
            if (entry.path().filename() == "profiles.dat")
                return ReadFile(entry.path().string());
        }
        return std::string();
    }

    // Script time (ms) of a state-log update, from the update at which the
    // menu click was taken.
    static int TimeOf(int theUpdate) { return kMenuClickMs + (theUpdate - sClickUpdate) * 10; }

    // From the menu to level 0: the new player's name, Play, Play on the
    // map; a new profile then sees the story intro, which a press once its
    // guard is over skips (the doors take about 3 s, the guard 1 s).
    static std::string MenuToLevel()
    {
        return std::string(kMenuWait) +
               "3000 text K\n3050 text i\n3100 text k\n3150 text i\n3300 key Return\n"
               "4400 move 374 188\n4500 click left 374 188\n" +
               std::to_string(kMenuClickMs - 100) + " move 358 268\n" + std::to_string(kMenuClickMs) +
               " click left 358 268\n" + std::to_string(kMenuClickMs + 6000) + " click left 100 100\n";
    }

    // Window pixels of lattice point (c, r): the mouse sits 24 units above it.
    static std::pair<int, int> PixelOf(int theCol, int theRow)
    {
        double vx = -844 + 31.0 * theCol;
        double vy = -480 + 31.0 * theRow - 24;
        return {(int)std::lround((vx - sOffsetX) / sScaleX - 0.5), (int)std::lround((vy - sOffsetY) / sScaleY)};
    }

    // First run: the first preview gives the moment the monkey may aim;
    // from then on (a wait on the state log, whose later times count from
    // it) the mouse rests on two window points in turn, and the monkey's
    // position at each gives the mapping.
    static void Probe()
    {
        const int pointA[2] = {200, 150};
        const int pointB[2] = {600, 450}; // inside the 716 x 537 window
        std::ostringstream script;
        script << MenuToLevel() << kProbeWaitMs << " wait 120000 rope=4\n";
        for (int t = 1000; t < kRestsMs; t += 1000)
        {
            const int* p = (t / 1000) % 2 == 0 ? pointA : pointB;
            script << t << " move " << p[0] + 1 << " " << p[1] << "\n" << t + 20 << " move " << p[0] << " " << p[1] << "\n";
        }
        script << kRestsMs << " close\n";
        std::ofstream(sRoot + "/probe.txt") << script.str();
        std::string output;
        Run({"QUOBBLE_INPUT_SCRIPT=" + sRoot + "/probe.txt", "QUOBBLE_STATE_LOG=" + sRoot + "/probe.log",
             "QUOBBLE_CAPTURE=" + sRoot + "/probe", "QUOBBLE_CAPTURE_AT=5000"},
            output);
        std::vector<StateLine> lines = ReadStateLog(sRoot + "/probe.log");
        // The update at which the script's wait was met: its times count from there.
        int waitUpdate = -1;
        for (const StateLine& line : lines)
            if (waitUpdate < 0 && line.Int("widget") == 3 && line.Text("screen") == "doors:0")
                waitUpdate = line.Int("update");
        int menuWidget = -1;
        for (const StateLine& line : lines)
        {
            if (sClickUpdate < 0 && waitUpdate >= 0 && (line.Int("update") - waitUpdate) * 10 >= kMenuClickMs - 2000 &&
                menuWidget < 0)
                menuWidget = line.Int("widget");
            if (sClickUpdate < 0 && menuWidget >= 0 && line.Int("widget") != menuWidget)
                sClickUpdate = line.Int("update");
        }
        if (sClickUpdate < 0)
            return;
        for (const StateLine& line : lines)
            if (sPlayMs < 0 && line.Int("rope") == 4)
                sPlayMs = TimeOf(line.Int("update"));
        // The monkey's position 400 ms after each rest began, once play has
        // begun (a new profile first sees the story intro).
        int playUpdate = -1;
        for (const StateLine& line : lines)
            if (playUpdate < 0 && line.Int("rope") == 4 && TimeOf(line.Int("update")) >= kProbeWaitMs)
                playUpdate = line.Int("update");
        if (playUpdate < 0)
            return;
        std::map<int, std::pair<int, int>> at;
        for (const StateLine& line : lines)
        {
            int t = (line.Int("update") - playUpdate) * 10;
            if (line.Int("monkey") == 2 && t % 1000 >= 400 && t % 1000 < 410 && t > 1000)
            {
                std::vector<int> xy = line.Ints("at");
                if (xy.size() == 2)
                    at[(t / 1000) % 2] = {xy[0], xy[1]};
            }
        }
        if (at.size() < 2 || sPlayMs < 0)
            return;
        // The monkey follows the mean of the last two pointer positions: half
        // a pixel right of each rest point, the same row.
        sScaleX = (double)(at[0].first - at[1].first) / (pointA[0] - pointB[0]);
        sScaleY = (double)(at[0].second - at[1].second) / (pointA[1] - pointB[1]);
        sOffsetX = at[0].first - sScaleX * (pointA[0] + 0.5);
        sOffsetY = at[0].second - sScaleY * pointA[1];
        sCalibrated = sScaleX > 0 && sScaleY > 0;
    }

    // Second run: vertical ropes cut two-column strips off the right of the
    // field (33, 31, ... 7); once the field is narrower than it is high the
    // shorter span is the row, so a right click turns each shot back.
    static void Play()
    {
        std::ostringstream script;
        script << MenuToLevel();
        int t = sPlayMs + 1500;
        sFirstShotMs = t;
        for (int k = 0; k < 14; ++k, t += 4000)
        {
            int col = 33 - 2 * k;
            auto [x, y] = PixelOf(col, 15);
            script << t << " move " << x + 1 << " " << y << "\n" << t + 20 << " move " << x << " " << y << "\n";
            if (col + 2 - 4 < 23)
                script << t + 300 << " click right " << x << " " << y << "\n";
            script << t + 600 << " click left " << x << " " << y << "\n";
        }
        sStatsClickMs = t + 12000;
        auto [x, y] = PixelOf(20, 15);
        // Pressed and held for a while, so the level sees the button down.
        script << sStatsClickMs << " down left " << x << " " << y << "\n"
               << sStatsClickMs + 200 << " up left " << x << " " << y << "\n";
        script << sStatsClickMs + 4000 << " close\n";
        script << sFirstShotMs + 300 << " capture preview\n"
               << sFirstShotMs + 1200 << " capture flight\n"
               << sStatsClickMs - 100 << " capture stats\n";
        std::ofstream(sRoot + "/play.txt") << script.str();
        std::string output;
        sPlayExit = Run({"QUOBBLE_INPUT_SCRIPT=" + sRoot + "/play.txt", "QUOBBLE_STATE_LOG=" + sRoot + "/play.log",
                         "QUOBBLE_CAPTURE=" + sRoot + "/captures"},
                        sPlayOutput);
    }

    static Picture Capture(const std::string& theName)
    {
        Picture picture;
        std::string path = sRoot + "/captures/capture-" + theName + ".png";
        EXPECT_TRUE(picture.Read(path)) << path;
        return picture;
    }

    static std::string sRoot;
    static bool sCalibrated;
    static int sClickUpdate;
    static int sPlayMs;
    static double sScaleX, sScaleY, sOffsetX, sOffsetY;
    static int sFirstShotMs;
    static int sStatsClickMs;
    static int sPlayExit;
    static int sAgainExit;
    static std::string sPlayOutput;
    static std::string sProfilesAfterPlay;
    static std::string sProfilesAfterAgain;
};

std::string PlayerLevelWin::sRoot;
bool PlayerLevelWin::sCalibrated = false;
int PlayerLevelWin::sClickUpdate = -1;
int PlayerLevelWin::sPlayMs = -1;
double PlayerLevelWin::sScaleX = 0, PlayerLevelWin::sScaleY = 0, PlayerLevelWin::sOffsetX = 0,
       PlayerLevelWin::sOffsetY = 0;
int PlayerLevelWin::sFirstShotMs = 0;
int PlayerLevelWin::sStatsClickMs = 0;
int PlayerLevelWin::sPlayExit = -1;
int PlayerLevelWin::sAgainExit = -1;
std::string PlayerLevelWin::sPlayOutput;
std::string PlayerLevelWin::sProfilesAfterPlay;
std::string PlayerLevelWin::sProfilesAfterAgain;
}

// One test, so that the run happens once also where each test runs in a
// process of its own; each part checks on after another part failed.
TEST_F(PlayerLevelWin, ScriptedMouseWinsLevelZeroShowsItsFramesAndItsProfileReadsBack)
{
    {
        SCOPED_TRACE("scripted mouse wins level zero and the next level starts");
        [&] {
            ASSERT_TRUE(sCalibrated) << "the probe found no aiming monkey";
            EXPECT_EQ(sPlayExit, 0) << sPlayOutput;
            std::vector<StateLine> lines = ReadStateLog(sRoot + "/play.log");
            ASSERT_FALSE(lines.empty());
            int flights = 0, completions = 0, maxFill = 0, previousRope = 0;
            bool advanced = false;
            for (const StateLine& line : lines)
            {
                int rope = line.Int("rope");
                flights += rope == 1 && previousRope != 1;
                completions += rope == 2 && previousRope != 2;
                previousRope = rope;
                if (line.Int("profile_level") == 0)
                    maxFill = std::max(maxFill, line.Int("fill"));
                advanced = advanced || line.Int("profile_level") == 1;
            }
            EXPECT_GE(flights, 10);
            EXPECT_EQ(completions, flights) << "no rope snapped on the bug-free level";
            EXPECT_GE(maxFill, 85);
            EXPECT_TRUE(advanced);
            const StateLine& last = lines.back();
            EXPECT_EQ(last.Int("profile_level"), 1);
            EXPECT_GT(last.Int("score"), 0);
            EXPECT_EQ(last.Int("lives"), 6);
            EXPECT_EQ(last.Int("fill"), 0) << "the next level started afresh";
        }();
    }
    {
        SCOPED_TRACE("frames show the aim preview a rope in flight and the statistics");
        [&] {
            ASSERT_TRUE(sCalibrated);
            auto [x, y] = PixelOf(33, 15);
            Picture preview = Capture("preview");
            auto [topX, topY] = PixelOf(33, 4);
            EXPECT_GT(preview.Ink(x, y, 20), 100) << "the monkey";
            EXPECT_GT(preview.Ink(topX, topY + 10, 12), 10) << "the preview arrow at the top pipe";
            Picture flight = Capture("flight");
            auto [midX, midY] = PixelOf(33, 9);
            EXPECT_GT(flight.Ink(midX, midY, 6), 10) << "rope parts above the shot point";
            Picture stats = Capture("stats");
            auto [cx, cy] = PixelOf(20, 16);
            EXPECT_GT(stats.Ink(cx, cy, 60), 1000) << "the statistics panel over the field";
        }();
    }
    {
        SCOPED_TRACE("profiles read back the same in a second run");
        [&] {
            ASSERT_TRUE(sCalibrated);
            ASSERT_EQ(sProfilesAfterPlay.size(), 1152u);
            EXPECT_EQ(RecordInt(sProfilesAfterPlay, 0, 32), 1); // current
            EXPECT_EQ(RecordInt(sProfilesAfterPlay, 0, 36), 1); // in use
            EXPECT_EQ(RecordInt(sProfilesAfterPlay, 0, 56), 1); // level
            EXPECT_EQ(RecordInt(sProfilesAfterPlay, 0, 80), 1); // has completed a level
            EXPECT_GT(RecordInt(sProfilesAfterPlay, 0, 72), 0); // score
            EXPECT_EQ(sAgainExit, 0);
            EXPECT_EQ(sProfilesAfterAgain, sProfilesAfterPlay);
            std::vector<StateLine> again = ReadStateLog(sRoot + "/again.log");
            ASSERT_FALSE(again.empty());
            EXPECT_EQ(again.back().Int("profile_level"), 1);
            EXPECT_EQ(again.back().Int("score"), RecordInt(sProfilesAfterPlay, 0, 72));
        }();
    }
}
