// The sample program records a scripted run into a demo file and plays it
// back: both runs log a hash of their state after every update, and the
// logs must match, for a second playback too. The dump tool lists the
// file's records.
#include "DemoRunFixture.h"

namespace
{
class DemoRun : public DemoRunFixture
{
protected:
    // Runs a program to its end; returns its exit code, its output in theOutput.
    int Run(const std::string& theProgram, const std::vector<std::string>& theArguments,
            const std::vector<std::string>& theExtraEnvironment, std::string& theOutput)
    {
        RunOptions options;
        options.mEnvironment = theExtraEnvironment;
        RunResult result = DemoRunFixture::Run(theProgram, theArguments, options);
        theOutput = result.mOutput;
        return result.mExitCode;
    }
};
} // namespace

TEST_F(DemoRun, PlaybackRepeatsTheRecordedRunUpdateForUpdate)
{
    std::string demo = mRoot + "/session.dmo";
    std::string script = mRoot + "/script.txt";
    std::ofstream(script) << "300 move 100 100\n"
                             "450 move 400 300\n"
                             "600 click left 320 240\n"
                             "620 move 330 250\n"
                             "900 key A\n"
                             "950 text hi\n"
                             "1200 down right 10 10\n"
                             "1260 move 12 14\n"
                             "1300 up right 12 14\n"
                             "1500 wheel -2\n"
                             "1700 focus 0\n"
                             "1800 focus 1\n"
                             "2000 dblclick left 200 200\n"
                             "2600 close\n";
    std::string output;
    ASSERT_EQ(Run("demo-sample-app", {"-record", "-demofile=" + demo},
                  {"QUOBBLE_INPUT_SCRIPT=" + script, "DEMO_STATE_LOG=" + mRoot + "/recorded.log"}, output),
              0)
        << output;
    std::string recorded = Read(mRoot + "/recorded.log");
    // The script reached the program: clicks and keys are in the log.
    EXPECT_NE(recorded.find("clicks=4"), std::string::npos) << output;
    EXPECT_NE(recorded.find("keys=3"), std::string::npos) << output;
    ASSERT_GT(recorded.size(), 200u);

    for (const char* log : {"played.log", "played-again.log"})
    {
        ASSERT_EQ(Run("demo-sample-app", {"-play", "-demofile=" + demo},
                      {"DEMO_STATE_LOG=" + mRoot + "/" + log}, output),
                  0)
            << output;
        std::string played = Read(mRoot + "/" + log);
        EXPECT_EQ(played, recorded) << log;
    }

    // The dump tool lists the records of the file.
    ASSERT_EQ(Run("demo", {"dump", demo}, {}, output), 0) << output;
    EXPECT_NE(output.find("version 2 seed "), std::string::npos) << output;
    for (const char* record :
         {"loaded", "button down 1", "button up -1", "key-press 65", "char 104", "wheel -2", "active 0",
          "close", "display windowed=1", "reg-get missing", "reg-put 1"})
        EXPECT_NE(output.find(record), std::string::npos) << record << "\n" << output;
}

TEST_F(DemoRun, PlaybackOfAMissingOrForeignFileEndsWithTheLoadersText)
{
    std::string output;
    Run("demo-sample-app", {"-play", "-demofile=" + mRoot + "/none.dmo"}, {}, output);
    EXPECT_NE(output.find("Demo file not found: " + mRoot + "/none.dmo"), std::string::npos) << output;
    std::ofstream(mRoot + "/foreign.dmo") << "not a demo at all";
    Run("demo-sample-app", {"-play", "-demofile=" + mRoot + "/foreign.dmo"}, {}, output);
    EXPECT_NE(output.find("Invalid demo file."), std::string::npos) << output;
    EXPECT_EQ(output.find("updates="), std::string::npos) << output; // it never ran
}

TEST_F(DemoRun, ARecordingNeverReplacesAFileThatIsNoDemo)
{
    std::string target = mRoot + "/notes.txt";
    std::ofstream(target) << "keep me";
    std::string script = mRoot + "/script.txt";
    std::ofstream(script) << "200 close\n";
    std::string output;
    EXPECT_EQ(Run("demo-sample-app", {"-record", "-demofile=" + target}, {"QUOBBLE_INPUT_SCRIPT=" + script},
                  output),
              0);
    EXPECT_EQ(Read(target), "keep me");
    EXPECT_NE(output.find("The demo was not saved"), std::string::npos) << output;
}
