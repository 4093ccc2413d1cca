// A start-up recorded full screen plays back in a window; the played run
// must still have the focus the recorded one had, so the two state logs
// match update for update (without it the game pauses for the lost focus).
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
            GTEST_SKIP() << "scripted runs of the program are left to the normal build";
        std::string pattern =
            std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-fullscreen-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
        for (const char* folder : {"config", "config/quobble", "data", "run"})
            mkdir((mRoot + "/" + folder).c_str(), 0700);
        std::ofstream(mRoot + "/config/quobble/registry.txt")
            << "quobble-registry 1\nK SOFTWARE\nK SOFTWARE\\Kelvex\nK SOFTWARE\\Kelvex\\Quobble\n"
               "V SOFTWARE\\Kelvex\\Quobble ScreenMode 4 01000000\n";
        // Past the logo and the loading screen, into the doors: the wait
        // holds however long the loading takes the clock.
        std::ofstream(mRoot + "/script.txt") << "0 wait 600000 widget=2\n1000 close\n";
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
    std::string output;
    ASSERT_EQ(GameProgram::Run(mRoot, {"-record", "-demofile=" + mRoot + "/startup.dmo"},
                               {"QUOBBLE_INPUT_SCRIPT=" + mRoot + "/script.txt",
                                "QUOBBLE_STATE_LOG=" + mRoot + "/recorded.log"},
                               output),
              0)
        << output;
    std::string recorded = GameProgram::ReadFile(mRoot + "/recorded.log");
    ASSERT_NE(recorded.find("widget=1"), std::string::npos) << "the run reached the loading screen";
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
