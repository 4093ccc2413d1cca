// Each playback key pressed while the sample program plays a 3000-update
// demo, on the virtual clock and on the real one: the run ends by itself or
// on a scripted close, and every update it ran is the update the plain
// playback ran (its log is a prefix of the plain playback's).
#include "DemoRunFixture.h"

namespace
{
struct KeyCase
{
    const char* mName;
    const char* mKeys; // script lines, times on the program's clock
    bool mVirtualClock;
};

void PrintTo(const KeyCase& theCase, std::ostream* theOut)
{
    *theOut << theCase.mName << (theCase.mVirtualClock ? " on the virtual clock" : " on the real clock");
}

std::string CaseName(const testing::TestParamInfo<KeyCase>& theInfo)
{
    return std::string(theInfo.param.mName) + (theInfo.param.mVirtualClock ? "_virtual" : "_real");
}

class DemoPlaybackKeys : public DemoRunFixture, public testing::WithParamInterface<KeyCase>
{
};

std::vector<KeyCase> Cases()
{
    const struct
    {
        const char* mName;
        const char* mKeys;
    } keys[] = {
        {"Faster", "text +\n"},        {"Slower", "text -\n"},     {"Sound", "text s\n"},
        {"SingleStep", "text n\n"},    {"FastForward", "text M\n"}, {"ToTheEnd", "text 0\n"},
        {"TwoMinutesBefore", "text 4\n"}, {"NinetySeconds", "text 5\n"}, {"SixtySeconds", "text 6\n"},
        {"ThirtySeconds", "text 7\n"}, {"TenSeconds", "text 8\n"},  {"FiveSeconds", "text 9\n"},
        {"PauseTwice", "text P\n+400 text P\n"},
    };
    std::vector<KeyCase> cases;
    for (bool virtualClock : {true, false})
        for (const auto& key : keys)
            cases.push_back(KeyCase{key.mName, key.mKeys, virtualClock});
    return cases;
}

// The key lines at theStart ms; a "+n" time counts from theStart.
std::string KeyScript(const char* theKeys, int theStart)
{
    std::string script, line;
    for (const char* c = theKeys; *c; ++c)
    {
        if (*c != '\n')
        {
            line += *c;
            continue;
        }
        int at = theStart;
        if (line[0] == '+')
        {
            at += std::atoi(line.c_str() + 1);
            line = line.substr(line.find(' ') + 1);
        }
        script += std::to_string(at) + " " + line + "\n";
        line.clear();
    }
    return script;
}
} // namespace

TEST_P(DemoPlaybackKeys, KeyDuringPlaybackKeepsTheRunInStepAndAnswering)
{
    const KeyCase& key = GetParam();
    std::string demo = Path("long.dmo");
    Write(Path("session.txt"), SessionScript(30000));
    RunOptions record;
    record.mEnvironment = {"QUOBBLE_INPUT_SCRIPT=" + Path("session.txt")};
    RunResult recorded = Run("demo-sample-app", {"-record", "-demofile=" + demo}, record);
    ASSERT_EQ(recorded.mExitCode, 0) << recorded.mOutput;
    ASSERT_NE(recorded.mOutput.find("updates=2999"), std::string::npos) << recorded.mOutput;

    RunOptions plain;
    plain.mEnvironment = {"DEMO_STATE_LOG=" + Path("plain.log")};
    ASSERT_EQ(Run("demo-sample-app", {"-play", "-demofile=" + demo}, plain).mExitCode, 0);
    std::string plainLog = Read(Path("plain.log"));
    ASSERT_GT(plainLog.size(), 1000u);

    // On the virtual clock the key comes a second in and a close at 20 s;
    // on the real one (a demo of 30 s) at 0.3 s and a close at 2 s.
    int keyAt = key.mVirtualClock ? 1000 : 300;
    int closeAt = key.mVirtualClock ? 20000 : 2000;
    Write(Path("keys.txt"), KeyScript(key.mKeys, keyAt) + std::to_string(closeAt) + " close\n");
    RunOptions keyed;
    keyed.mVirtualClock = key.mVirtualClock;
    keyed.mDeadlineSeconds = 30;
    keyed.mEnvironment = {"QUOBBLE_INPUT_SCRIPT=" + Path("keys.txt"), "DEMO_STATE_LOG=" + Path("keyed.log")};
    RunResult played = Run("demo-sample-app", {"-play", "-demofile=" + demo}, keyed);
    EXPECT_TRUE(played.mAnswered) << "the window stopped answering\n" << played.mOutput;
    EXPECT_EQ(played.mExitCode, 0) << played.mOutput;
    std::string keyedLog = Read(Path("keyed.log"));
    EXPECT_FALSE(keyedLog.empty());
    EXPECT_EQ(plainLog.compare(0, keyedLog.size(), keyedLog), 0) << "the keyed run left the recording";
}

INSTANTIATE_TEST_SUITE_P(EachKey, DemoPlaybackKeys, testing::ValuesIn(Cases()), CaseName);
