// A start-up recorded full screen plays back in a window; the played run
// must still have the focus the recorded one had, so the two state logs
// match update for update (without it the game pauses for the lost focus).
// A switch made by Alt+Enter during the recording is made again by its
// playback, which rebuilds the game's layout at the same update.
#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "GameProgram.h"

namespace
{
class FullScreenReplay : public testing::Test
{
protected:
    void SetUp() override
    {
        if (GameProgram::ScriptedRunsSkipped())
            GTEST_SKIP() << "scripted runs of the program are left out (QUOBBLE_SKIP_SCRIPTED_RUNS)";
        std::string pattern =
            std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-fullscreen-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
        for (const char* folder : {"config", "config/quobble", "data", "run"})
            mkdir((mRoot + "/" + folder).c_str(), 0700);
    }
    void Write(const std::string& theScreenMode, const std::string& theScript)
    {
        std::ofstream(mRoot + "/config/quobble/registry.txt")
            << "quobble-registry 1\nK SOFTWARE\nK SOFTWARE\\Kelvex\nK SOFTWARE\\Kelvex\\Quobble\n"
               "V SOFTWARE\\Kelvex\\Quobble ScreenMode 4 "
            << theScreenMode << "\n";
        std::ofstream(mRoot + "/script.txt") << theScript;
    }
    // Records the script's run, plays it back from the same settings and
    // expects the two state logs line for line; theReached is a word the
    // recording must show.
    void RecordAndPlay(const std::string& theReached)
    {
        std::string output;
        ASSERT_EQ(GameProgram::Run(mRoot, {"-record", "-demofile=" + mRoot + "/startup.dmo"},
                                   {"QUOBBLE_INPUT_SCRIPT=" + mRoot + "/script.txt",
                                    "QUOBBLE_STATE_LOG=" + mRoot + "/recorded.log"},
                                   output),
                  0)
            << output;
        std::string recorded = GameProgram::ReadFile(mRoot + "/recorded.log");
        ASSERT_NE(recorded.find(theReached), std::string::npos) << "the run never showed " << theReached;
        ASSERT_EQ(GameProgram::Run(mRoot, {"-play", "-demofile=" + mRoot + "/startup.dmo"},
                                   {"QUOBBLE_STATE_LOG=" + mRoot + "/played.log"}, output),
                  0)
            << output;
        std::istringstream played(GameProgram::ReadFile(mRoot + "/played.log")), expected(recorded);
        std::string playedLine, expectedLine;
        int line = 0;
        while (std::getline(expected, expectedLine))
        {
            ++line;
            ASSERT_TRUE(std::getline(played, playedLine)) << "the playback ended before line " << line;
            ASSERT_EQ(playedLine, expectedLine) << "state log line " << line;
        }
        EXPECT_FALSE(std::getline(played, playedLine)) << "the playback ran on past the recording";
    }
    void TearDown() override
    {
        if (mRoot.empty())
            return;
        nftw(
            mRoot.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    std::string mRoot;
};
} // namespace

TEST_F(FullScreenReplay, PlaybackKeepsTheRecordedFocus)
{
    // Past the logo and the loading screen, into the doors: the wait holds
    // however long the loading takes the clock.
    Write("01000000", "0 wait 600000 widget=2\n1000 close\n");
    RecordAndPlay("widget=1");
}

TEST_F(FullScreenReplay, AltEnterDuringALevelIsSwitchedAgainInPlayback)
{
    // From the idle menu into a new player's first level, then full screen
    // and back while its intro runs.
    Write("00000000", "0 wait 600000 widget=3 screen=doors:0 menu=8\n"
                      "500 text Kiki\n1000 key Return\n"
                      "1100 wait 60000 widget=3 screen=doors:0 menu=0\n"
                      "500 move 374 188\n600 click left 374 188\n"
                      "700 wait 60000 menu=4\n1500 move 358 268\n1600 click left 358 268\n"
                      "1700 wait 60000 widget=5 screen=doors:0\n"
                      "2000 keydown Left Alt\n2010 key Return\n2020 keyup Left Alt\n"
                      "3000 keydown Left Alt\n3010 key Return\n3020 keyup Left Alt\n"
                      "4000 close\n");
    RecordAndPlay("widget=5 screen=doors:0");
}

TEST_F(FullScreenReplay, QuickInputMeetsTheSameUpdatesInPlayback)
{
    // A name and its Enter in one gap between updates, then quick clicks
    // right after moves: OPTIONS, then CANCEL.
    Write("00000000", "0 wait 600000 widget=3 screen=doors:0 menu=8\n"
                      "500 text Bob\n500 key Return\n"
                      "600 wait 60000 widget=3 screen=doors:0 menu=0\n"
                      "500 click left 374 248\n"
                      "600 wait 60000 menu=5\n1500 click left 450 368\n"
                      "1600 wait 60000 menu=0\n500 close\n");
    RecordAndPlay("menu=5");
}
