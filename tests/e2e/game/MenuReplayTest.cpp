// A short recorded run from fresh user data: a new player typed, the pointer
// moved to (0, 0), where the recording believes it starts, then a click
// elsewhere at the menu. Played back plainly and with each key that
// fast-forwards or jumps (through the loading screen's steps too), every
// playback gives the recorded state log, or a prefix of it where the key
// ends the playback early.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/game/GameProgram.h"

namespace
{
const char* const kScript = R"(0 wait 600000 widget=3 screen=doors:0 menu=8
1000 text Kiki
1300 key Return
2300 move 0 0
2420 click left 98 519
4000 close
)";

class MenuReplay : public GameProgram::ScriptedRunTest
{
protected:
    static void SetUpTestSuite()
    {
        if (GameProgram::ScriptedRunsSkipped())
            return;
        sRoot = GameProgram::MakeRoot("quobble-menu-replay");
        std::ofstream(sRoot + "/script.txt") << kScript;
        std::string output;
        sExitCode = GameProgram::Run(sRoot, {"-record", "-demofile=" + sRoot + "/menu.dmo"},
                                     {"QUOBBLE_INPUT_SCRIPT=" + sRoot + "/script.txt",
                                      "QUOBBLE_STATE_LOG=" + sRoot + "/recorded.log"},
                                     output);
    }
    static void TearDownTestSuite() { GameProgram::RemoveRoot(sRoot); }

    // Plays the demo from fresh user data with the script's keys; returns its
    // state log.
    static std::string Play(const std::string& theKeys) { return GameProgram::PlayDemo(sRoot + "/menu.dmo", theKeys); }

    static std::string sRoot;
    static int sExitCode;
};

std::string MenuReplay::sRoot;
int MenuReplay::sExitCode = -1;
} // namespace

// One test, so that the run happens once also where each test runs in a
// process of its own; each part checks on after another part failed.
TEST_F(MenuReplay, ARecordedMenuRunReplaysAtNormalFastAndJumpSpeeds)
{
    {
        SCOPED_TRACE("a move to the starting point then a click replays update for update");
        [&] {
            ASSERT_EQ(sExitCode, 0) << GameProgram::ReadFile(sRoot + "/output.txt");
            std::string recorded = GameProgram::ReadFile(sRoot + "/recorded.log");
            ASSERT_NE(recorded.find("menu=8"), std::string::npos);
            std::string played = Play("");
            EXPECT_TRUE(played == recorded) << "the playback leaves the recording at update "
                                            << GameProgram::FirstDifference(recorded, played);
        }();
    }
    {
        SCOPED_TRACE("fast forward and jump keys give the recorded run");
        [&] {
            ASSERT_EQ(sExitCode, 0);
            std::string recorded = GameProgram::ReadFile(sRoot + "/recorded.log");
            // Pressed early, while the logo shows, so the loading steps run in
            // fast-forwarded batches.
            const char* keys[] = {"M", "0", "4", "5", "6", "7", "8", "9"};
            std::vector<std::string> logs(sizeof keys / sizeof keys[0]);
            std::vector<std::thread> plays;
            for (size_t i = 0; i < logs.size(); ++i)
                plays.emplace_back([&logs, &keys, i] { logs[i] = Play(std::string("200 text ") + keys[i] + "\n"); });
            for (std::thread& play : plays)
                play.join();
            for (size_t i = 0; i < logs.size(); ++i)
            {
                SCOPED_TRACE(std::string("key ") + keys[i]);
                EXPECT_GT(logs[i].size(), 0u);
                EXPECT_TRUE(recorded.compare(0, logs[i].size(), logs[i]) == 0)
                    << "the playback leaves the recording at update " << GameProgram::FirstDifference(recorded, logs[i]);
            }
        }();
    }
}
