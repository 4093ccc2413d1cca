// The real program driven by random input (InputSoak) through its screens for
// a stretch of game time, one test per seed: every run ends cleanly with
// nothing on its output (no crash, sanitizer or leak report, message box or
// error line) and without stalling, however slowly, and the demo it recorded
// plays back fast-forwarded, from the same user data, to the same state log.
// Each seed's first run starts from user data and a way in chosen by the
// seed (fresh through the help or the player selection, a section's last
// level won into the casino, a profile in the village) before its random
// input. A run the input quits early is followed by another on the user data
// it left, until the game time is used up. The screens each seed reached
// are listed.
//
// QUOBBLE_SOAK_MS sets the game time per seed and QUOBBLE_SOAK_SEEDS=1,2,...
// the seeds (scripts/soak runs them for longer by hand).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/level/ProfileRecord.h"
#include "tests/e2e/game/GameProgram.h"
#include "tests/e2e/game/SectionEndRun.h"
#include "tools/inputsoak/InputSoak.h"

namespace fs = std::filesystem;

namespace
{
using GameProgram::kSanitized;
// The default game time per seed keeps a seed near four minutes of one
// processor: the program takes about 0.8 s of it per second of game time,
// 3.3 s sanitized, and the fast-forwarded playback a few per cent of that.
const int kDefaultSoakMs = kSanitized ? 70000 : 240000;
// The game's user-data folder below the test root.
const std::string kUserData = "data/Kelvex Entertainment Inc/Quobble/userdata";
// A run shorter than this is not started: the start-up alone takes most of it.
const int kShortestRunMs = 40000;
// A run whose state log gains no line while the program uses this much
// processor time is stuck: loading runs on its thread while the main thread
// waits, without updates, for a few seconds of it.
const int kStallCpuSeconds = kSanitized ? 180 : 60;
// A run that uses no processor time at all for this long is deadlocked.
const int kIdleSeconds = 60;

int SoakMs()
{
    const char* value = std::getenv("QUOBBLE_SOAK_MS");
    return value && std::atoi(value) > 0 ? std::atoi(value) : kDefaultSoakMs;
}

std::vector<uint64_t> Seeds()
{
    std::vector<uint64_t> seeds;
    const char* value = std::getenv("QUOBBLE_SOAK_SEEDS");
    std::istringstream list(value ? value : "1,2,3,4");
    std::string seed;
    while (std::getline(list, seed, ','))
        seeds.push_back(std::strtoull(seed.c_str(), nullptr, 10));
    return seeds;
}

// The processor time a process used so far, all its threads, in seconds.
double CpuSeconds(pid_t theProcess)
{
    std::string stat = GameProgram::ReadFile("/proc/" + std::to_string(theProcess) + "/stat");
    // The fields after the command's closing parenthesis: state is the
    // first (field 3), utime and stime fields 14 and 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14)
            user = std::strtoull(field.c_str(), nullptr, 10);
        else if (i == 15)
            system = std::strtoull(field.c_str(), nullptr, 10);
    return (double)(user + system) / sysconf(_SC_CLK_TCK);
}

// The state log's fields of one line.
std::map<std::string, std::string> Fields(const std::string& theLine)
{
    std::map<std::string, std::string> fields;
    std::istringstream in(theLine);
    std::string field;
    while (in >> field)
    {
        size_t at = field.find('=');
        if (at != std::string::npos)
            fields[field.substr(0, at)] = field.substr(at + 1);
    }
    return fields;
}

// The screens and windows a state log shows, by name.
std::set<std::string> Screens(const std::string& theLog)
{
    static const std::map<std::string, std::string> kWidget = {
        {"0", "logo"}, {"1", "loading"}, {"3", "menu"}, {"5", "level"}, {"7", "village"}};
    static const std::map<std::string, std::string> kMenu = {
        {"1", "continue-question"}, {"4", "map"},        {"5", "options"},       {"6", "high-scores"},
        {"7", "help"},              {"8", "new-player"}, {"9", "player-select"}, {"10", "quit-question"}};
    static const std::map<std::string, std::string> kInGame = {
        {"1", "in-game-menu"}, {"2", "in-game-options"}, {"3", "in-game-exit-question"}};
    std::set<std::string> screens;
    std::istringstream in(theLog);
    std::string line;
    while (std::getline(in, line))
    {
        std::map<std::string, std::string> fields = Fields(line);
        for (auto [field, names] : {std::make_pair("widget", &kWidget), std::make_pair("menu", &kMenu),
                                    std::make_pair("ingame", &kInGame)})
        {
            auto value = fields.find(field);
            auto name = value == fields.end() ? names->end() : names->find(value->second);
            if (name != names->end())
                screens.insert(name->second);
        }
        if (fields.count("pause"))
            screens.insert("pause");
        if (fields.count("stats") && fields["stats"] != "0")
            screens.insert("statistics");
        if (fields.count("slots") && fields["slots"] != "-1")
            screens.insert("slot-machine");
        auto level = fields.find("level");
        if (level != fields.end() && fields["widget"] == "5")
            screens.insert(level->second == "5" ? "level-won" : "level");
    }
    return screens;
}

// A copy of the user's settings and data, put back before a playback: the
// recording started from them.
void CopyUserFolders(const std::string& theFrom, const std::string& theTo)
{
    for (const char* folder : {"config", "data"})
    {
        fs::remove_all(theTo + "/" + folder);
        fs::copy(theFrom + "/" + folder, theTo + "/" + folder, fs::copy_options::recursive);
    }
}

// A profile left in the village, so that continuing it opens the village.
std::string VillageProfiles()
{
    std::string bytes(ProfileRecord::kFileSize, '\0');
    ProfileRecord record;
    std::snprintf(record.mName, sizeof record.mName, "Soak");
    record.mCurrent = 1;
    record.mInUse = 1;
    record.mInMetaGame = 1;
    record.mLevel = 12;
    record.mLives = 5;
    record.mRavuvos = 700;
    record.mTutorialDone = 1;
    record.mHasCompletedLevel = 1;
    record.Encode((uint8_t*)&bytes[0]);
    for (int i = 1; i < ProfileRecord::kCount; ++i)
    {
        ProfileRecord free;
        std::snprintf(free.mName, sizeof free.mName, "Player%d", i + 1);
        free.Encode((uint8_t*)&bytes[i * ProfileRecord::kSize]);
    }
    return bytes;
}

// The way in of fresh user data: a name typed into the new-player window,
// theDetour (a window of the menu opened and closed), then the menu's play
// and the map's play, into the first level.
std::string FreshWayIn(const std::string& theDetour)
{
    return "0 wait 600000 widget=3 screen=doors:0 menu=8\n"
           "2500 text S\n2550 text o\n2600 text a\n2650 text k\n2900 key Return\n" +
           theDetour +
           "4500 move 374 188\n4600 click left 374 188\n4600 wait 10000 menu=4\n"
           "1000 move 358 268\n1100 click left 358 268\n1100 wait 30000 widget=5\n";
}

// How a seed's first run starts, by the seed's remainder of four: the user
// data it finds and the input that leads into play before the random input,
// so that across seeds 1 to 4 every screen comes up. theWayInMs is about
// the game time the way in takes, taken from the seed's share.
struct Start
{
    const char* mName;
    std::string mProfiles; // profiles.dat, empty for fresh user data
    std::string mWayIn;    // empty for the generator's own
    int mWayInMs;
};

Start StartOf(uint64_t theSeed)
{
    switch (theSeed % 4)
    {
    case 1:
        return {"fresh, through the help", "",
                FreshWayIn("4000 move 374 366\n4100 click left 374 366\n4100 wait 10000 menu=7\n"
                           "2500 move 358 268\n2600 click left 358 268\n"),
                15000};
    case 2:
        // The level won, its statistics, the village with the casino
        // bought and its slot machine spun, the map, the next level.
        return {"a section's last level won, into the casino", SectionEnd::ProfileFile(), SectionEnd::Script(), 70000};
    case 3:
        return {"fresh, through the player selection", "",
                FreshWayIn("4000 move 600 470\n4100 click left 600 470\n4100 wait 10000 menu=9\n"
                           "2500 move 449 456\n2600 click left 449 456\n"),
                15000};
    default:
        return {"in the village", VillageProfiles(),
                "0 wait 600000 widget=3 screen=doors:0\n1000 move 374 188\n1100 click left 374 188\n"
                "1100 wait 10000 menu=1\n1500 move 279 287\n1600 click left 279 287\n1600 wait 10000 menu=4\n"
                "1000 move 358 268\n1100 click left 358 268\n1100 wait 30000 widget=7\n",
                8000};
    }
}

class InputSoakRun : public testing::TestWithParam<uint64_t>
{
protected:
    void SetUp() override
    {
        mRoot = GameProgram::MakeRoot("quobble-soak");
        for (const char* folder : {"saved", "before"})
            mkdir((mRoot + "/" + folder).c_str(), 0700);
        mName = "seed " + std::to_string(GetParam());
    }
    void TearDown() override
    {
        if (!HasFailure())
            GameProgram::RemoveRoot(mRoot);
        else
            std::cout << "the soak's files are kept in " << mRoot << "\n";
    }

    // The program run while its state log is watched, to its end however
    // slowly it runs; false (and a failure) when it stalled, crashed or wrote
    // anything. Stalled is no new state-log line while the program used
    // kStallCpuSeconds of processor time (a loop that never reaches an
    // update), or while it used none at all for kIdleSeconds (a deadlock): a
    // loaded machine slows the program but gives it processor time. Either
    // way the game time it reached is said.
    bool Run(const std::string& theName, const std::vector<std::string>& theArguments,
             const std::vector<std::string>& theEnvironment)
    {
        std::string logPath = mRoot + "/" + theName + ".log";
        pid_t child = GameProgram::Start(mRoot, theArguments, theEnvironment);
        auto start = std::chrono::steady_clock::now();
        auto lastWork = start;
        off_t lastSize = -1;
        double cpuAtGrowth = 0, lastCpu = 0;
        int status = 0;
        const char* stalled = nullptr;
        while (child > 0 && waitpid(child, &status, WNOHANG) == 0)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            auto now = std::chrono::steady_clock::now();
            struct stat info = {};
            off_t size = stat(logPath.c_str(), &info) == 0 ? info.st_size : 0;
            double cpu = CpuSeconds(child);
            if (size != lastSize)
                cpuAtGrowth = cpu;
            if (size != lastSize || cpu != lastCpu)
                lastWork = now;
            lastSize = size;
            lastCpu = cpu;
            if (cpu - cpuAtGrowth > kStallCpuSeconds)
                stalled = "busy";
            else if (now - lastWork > std::chrono::seconds(kIdleSeconds))
                stalled = "idle";
            if (stalled)
            {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                break;
            }
        }
        int seconds = (int)std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string output = GameProgram::ReadFile(mRoot + "/output.txt");
        std::string log = GameProgram::ReadFile(logPath);
        std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
        int gameSeconds = GameProgram::LastUpdate(log) / 100;
        std::cout << mName << " " << theName << ": " << gameSeconds << " s of game time in " << seconds << " s, "
                  << (int)lastCpu << " s of processor time\n";
        if (stalled)
            ADD_FAILURE() << theName << " stalled (" << stalled << "): no update while it used "
                          << (std::string(stalled) == "busy" ? std::to_string(kStallCpuSeconds) + " s of processor time"
                                                            : "no processor time for " + std::to_string(kIdleSeconds) + " s")
                          << ", at " << gameSeconds << " s of game time after " << seconds << " s; its last state: "
                          << last;
        int code = child > 0 && !stalled && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        EXPECT_TRUE(stalled || code == 0) << theName << " ended with " << code << " at " << gameSeconds
                                          << " s of game time; its last state: " << last << "\n" << output;
        EXPECT_EQ(output, "") << theName << " wrote to its output";
        return code == 0 && output.empty();
    }

    std::string mRoot;
    std::string mName;
};
} // namespace

TEST(InputSoakScript, TheSameSeedGivesTheSameScript)
{
    std::string first = InputSoak(7).Script(60000);
    EXPECT_EQ(InputSoak(7).Script(60000), first);
    EXPECT_NE(InputSoak(8).Script(60000), first);
    std::istringstream lines(first);
    std::string line, last;
    while (std::getline(lines, line))
    {
        EXPECT_TRUE(std::isdigit((unsigned char)line[0])) << line;
        last = line;
    }
    EXPECT_EQ(last, "60000 close") << "the script ends with the window's close";
}

// A given way in stands first, in place of the generator's own (no name,
// no play of its own), and the random input still ends with the close.
TEST(InputSoakScript, AGivenWayInLeadsAndReplacesTheOwnOne)
{
    const std::string wayIn = "0 wait 600000 widget=3\n500 click left 1 2\n500 wait 1000 widget=5\n";
    std::string script = InputSoak(7).Script(30000, wayIn);
    ASSERT_EQ(script.compare(0, wayIn.size(), wayIn), 0) << script.substr(0, 200);
    EXPECT_EQ(script.find("wait", wayIn.size()), std::string::npos) << "the generator's own way in waits for the menu";
    EXPECT_EQ(script.substr(script.rfind('\n', script.size() - 2) + 1), "30000 close\n");
    EXPECT_NE(InputSoak(7).Script(30000).compare(0, wayIn.size(), wayIn), 0);
}

TEST_P(InputSoakRun, NothingGoesWrongAndEachRunReplays)
{
    uint64_t seed = GetParam();
    Start start = StartOf(seed);
    std::cout << mName << " starts " << start.mName << "\n";
    if (!start.mProfiles.empty())
    {
        fs::create_directories(mRoot + "/" + kUserData);
        std::ofstream(mRoot + "/" + kUserData + "/profiles.dat", std::ios::binary) << start.mProfiles;
    }
    std::set<std::string> screens;
    int used = 0;
    for (int run = 0; SoakMs() - used >= kShortestRunMs || run == 0; ++run)
    {
        int length = SoakMs() - used;
        std::string name = "run" + std::to_string(run);
        // Later runs start on the data the one before left, the generator's way.
        std::string wayIn = run == 0 ? start.mWayIn : std::string();
        int random = run == 0 ? std::max(length - start.mWayInMs, kShortestRunMs / 2) : length;
        std::ofstream(mRoot + "/" + name + ".txt") << InputSoak(seed * 1000 + run).Script(random, wayIn);
        CopyUserFolders(mRoot, mRoot + "/before");
        bool ended = Run(name,
                         {"-record", "-demofile=" + mRoot + "/" + name + ".dmo"},
                         {"QUOBBLE_INPUT_SCRIPT=" + mRoot + "/" + name + ".txt",
                          "QUOBBLE_STATE_LOG=" + mRoot + "/" + name + ".log"});
        std::string recorded = GameProgram::ReadFile(mRoot + "/" + name + ".log");
        std::set<std::string> reached = Screens(recorded);
        screens.insert(reached.begin(), reached.end());
        int played = GameProgram::LastUpdate(recorded) * 10;
        if (!ended)
            break;

        // Played back from the user folders it began with, fast-forwarded
        // (M), which draws a frame a second only: playback at any speed
        // gives the recorded game, and the soak's time goes to recording.
        CopyUserFolders(mRoot, mRoot + "/saved");
        CopyUserFolders(mRoot + "/before", mRoot);
        std::ofstream(mRoot + "/fast.txt") << "0 text M\n";
        ended = Run("play" + std::to_string(run), {"-play", "-demofile=" + mRoot + "/" + name + ".dmo"},
                    {"QUOBBLE_INPUT_SCRIPT=" + mRoot + "/fast.txt",
                     "QUOBBLE_STATE_LOG=" + mRoot + "/play" + std::to_string(run) + ".log"});
        std::string playback = GameProgram::ReadFile(mRoot + "/play" + std::to_string(run) + ".log");
        if (playback != recorded)
        {
            std::string difference = name + " played back differs from its recording from update " +
                                     std::to_string(GameProgram::FirstDifference(recorded, playback));
            ADD_FAILURE() << difference;
            RecordProperty("replay", difference);
        }
        if (!ended || HasFailure())
            break;
        CopyUserFolders(mRoot + "/saved", mRoot);
        // A run the input quit is followed by a new start on the data it left.
        used += played < length - 1000 ? played : length;
    }
    std::string list;
    for (const std::string& screen : screens)
        list += " " + screen;
    std::cout << "seed " << seed << " reached:" << list << "\n";
    RecordProperty("screens", list);
    EXPECT_TRUE(screens.count("menu")) << "the soak never reached the menu";
}

INSTANTIATE_TEST_SUITE_P(Seeds, InputSoakRun, testing::ValuesIn(Seeds()),
                         [](const testing::TestParamInfo<uint64_t>& theInfo) { return "seed" + std::to_string(theInfo.param); });
