// The real program's state log (QUOBBLE_STATE_LOG), which reaches its file in
// batches: a driver that reads it at a hold of the input script finds the
// line of the update just run, and after the exit the file holds one line
// per update, in order, none lost or repeated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/game/HeldScript.h"

TEST(StateLogProgram, EveryUpdatesLineIsInTheFileAtEachHoldAndAfterTheExit)
{
    if (GameProgram::ScriptedRunsSkipped())
        GTEST_SKIP() << "scripted runs of the program are left out (QUOBBLE_SKIP_SCRIPTED_RUNS)";
    std::string root = GameProgram::MakeRoot("quobble-state-log");
    std::vector<int> seen;
    {
        GameProgram::HeldScript s(root);
        ASSERT_TRUE(s.Start({}, {}, "state.log"));
        // The main menu, idle: from here 100 updates run per second of the
        // program's clock.
        ASSERT_TRUE(s.WaitFor([](const GameProgram::StateLine& l) {
            return l.Int("widget") == 3 && l.Text("screen") == "doors:0" && l.Has("menu");
        }, 100, 60000));
        int last = s.State().Int("update");
        seen.push_back(last);
        // The program runs far faster than real time here, so 50 updates
        // take much less than the batch time: only a flush at the hold puts
        // the last of them into the file.
        for (int i = 0; i < 6; ++i)
        {
            ASSERT_TRUE(s.Step(500));
            int update = s.State().Int("update");
            EXPECT_NEAR(update - last, 50, 1) << "hold " << i;
            last = update;
            seen.push_back(last);
        }
        std::string output;
        ASSERT_EQ(s.End("0 close\n", output), 0) << output;
    }
    std::vector<GameProgram::StateLine> lines = GameProgram::ReadStateLog(root + "/state.log");
    ASSERT_FALSE(lines.empty());
    for (size_t i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].Int("update"), lines[i - 1].Int("update") + 1) << "line " << i + 1;
    // The exit wrote what was still waiting.
    EXPECT_GE(lines.back().Int("update"), seen.back());
}
