// A recorded session from fresh user data through several levels: a new
// player, the map, the story intro skipped, levels 0, 1 and 2 won by shots
// chosen on a model of the field, each level's statistics clicked away, and
// level 3 played on until a close. The demo is played back plainly and with
// each playback key pressed as it starts (P twice, pausing and going on):
// every keyed playback gives the plain playback's state log whole, the
// demo's own close ending each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/game/FieldModel.h"
#include "tests/e2e/game/HeldScript.h"

namespace
{
using GameProgram::HeldScript;
using GameProgram::StateLine;

// Scene units of lattice point (0, 0) of the level.
const float kLevelX = -844, kLevelY = -480;
// How far every bug must be from a rope's line for the shot to be taken.
const float kSafeDistance = 170;

// Window pixels (716 x 537) at which the monkey aims at lattice point (c, r):
// it hangs at the pointer, its aim 24 units below.
std::pair<int, int> PixelOf(int theCol, int theRow)
{
    float vx = kLevelX + 31.0f * theCol + 2;
    float vy = kLevelY + 31.0f * theRow - 24 + 2;
    return {(int)std::lround((vx + 960) * 716 / 1920), (int)std::lround((vy + 600) * 537 / 1200)};
}

// The nearest any bug of the state line comes to the shot's rope, in scene
// units.
float NearestBug(const FieldModel::Shot& theShot, const StateLine& theState)
{
    float x0 = kLevelX + 31.0f * (theShot.mVertical ? theShot.mCol : theShot.mStart);
    float y0 = kLevelY + 31.0f * (theShot.mVertical ? theShot.mStart : theShot.mRow);
    float x1 = kLevelX + 31.0f * (theShot.mVertical ? theShot.mCol : theShot.mEnd);
    float y1 = kLevelY + 31.0f * (theShot.mVertical ? theShot.mEnd : theShot.mRow);
    float nearest = 1e9f;
    std::istringstream in(theState.Text("bugat"));
    std::string item;
    while (std::getline(in, item, ';'))
    {
        size_t comma = item.find(',');
        if (comma == std::string::npos)
            continue;
        float bx = (float)std::atof(item.c_str()), by = (float)std::atof(item.c_str() + comma + 1);
        float px = std::max(x0, std::min(x1, bx)), py = std::max(y0, std::min(y1, by));
        nearest = std::min(nearest, std::hypot(bx - px, by - py));
    }
    return nearest;
}

// The shot filling the most squares with no bug near its rope, aimed near
// the rope's middle (its arrows land sooner).
bool ChooseShot(const FieldModel& theField, const StateLine& theState, FieldModel::Shot& theShot)
{
    bool noBugs = theState.Text("bugat") == "-" && theState.Int("profile_level") > 0;
    bool found = false;
    int best = 0;
    for (int r = 1; r < FieldModel::kRows - 1; ++r)
        for (int c = 1; c < FieldModel::kColumns - 1; ++c)
        {
            if (!theField.Aimable(c, r))
                continue;
            FieldModel::Shot shot = theField.Aim(c, r, false);
            if (!theField.Split(shot, noBugs) || shot.mFills.empty() || NearestBug(shot, theState) < kSafeDistance)
                continue;
            int along = shot.mVertical ? r : c;
            int score = (int)shot.mFills.size() - 2 * std::max(along - shot.mStart, shot.mEnd - along);
            if (!found || score > best)
            {
                theShot = shot;
                best = score;
                found = true;
            }
        }
    return found;
}

// Moves the pointer until the monkey aims at the shot's point; its window
// pixel then.
bool AimAt(HeldScript& s, const FieldModel::Shot& theShot, std::string& theAt)
{
    auto [x, y] = PixelOf(theShot.mCol, theShot.mRow);
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        theAt = std::to_string(x) + " " + std::to_string(y);
        // The monkey follows the mean of the last two pointer positions.
        if (!s.Step(60, {{0, "move " + std::to_string(x + 1) + " " + std::to_string(y)}, {20, "move " + theAt}}))
            return false;
        std::vector<int> aim = s.State().Ints("aim");
        if (aim.size() == 2 && aim[0] == theShot.mCol && aim[1] == theShot.mRow)
            return true;
        if (aim.size() == 2)
        {
            x += aim[0] < theShot.mCol ? 2 : aim[0] > theShot.mCol ? -2 : 0;
            y += aim[1] < theShot.mRow ? 2 : aim[1] > theShot.mRow ? -2 : 0;
        }
    }
    return false;
}

// Aims and fires one shot and waits for its rope and fill to end; true when
// the rope landed.
bool Shoot(HeldScript& s, const FieldModel::Shot& theShot)
{
    std::string at;
    if (!AimAt(s, theShot, at))
        return false;
    if (!s.Step(30, {{0, "down left " + at}, {20, "up left " + at}}) ||
        !s.WaitFor([](const StateLine& l) { return l.Int("rope") != 1 && l.Int("rope") != 4; }, 20, 5000))
        return false;
    bool landed = s.State().Int("rope") == 2;
    s.WaitFor([](const StateLine& l) { return l.Int("waves") == 0; }, 100, 8000);
    return s.Step(300) && landed;
}

// Plays the level shown until it is won, then clicks its statistics away.
bool WinLevel(HeldScript& s)
{
    FieldModel field;
    if (!field.Load(std::string(QUOBBLE_SOURCE_DIR) + "/tests/game/level/golden/level_0" +
                    std::to_string(s.State().Int("profile_level") + 1) + ".txt"))
        return false;
    if (!s.WaitFor([](const StateLine& l) { return l.Int("level") == 2; }, 100, 20000) || !s.Step(700))
        return false;
    for (int tries = 0; tries < 200 && s.State().Int("level") == 2; ++tries)
    {
        FieldModel::Shot shot;
        if (!s.Step(50))
            return false;
        if (!ChooseShot(field, s.State(), shot))
            continue;
        if (Shoot(s, shot))
            field.Commit(shot);
        if (s.State().Int("lives") <= 0)
            return false;
    }
    return s.WaitFor([](const StateLine& l) { return l.Int("level") == 5 && l.Int("stats") == 2; }, 100, 20000) &&
           s.Step(100, {{0, "down left 358 400"}, {200, "up left 358 400"}}) &&
           s.WaitFor([](const StateLine& l) { return l.Int("level") != 5; }, 100, 10000);
}

// The keys come while the logo shows: each speed, pause and jump then
// spans the loading screen, the menu and the levels' loading, play and
// statistics.
const int kKeyAt = 1000;

struct KeyCase
{
    const char* mName;
    const char* mKeys; // script lines; "+n" counts n ms from the key time
};

const KeyCase kKeys[] = {
    {"faster", "text +\n"},
    {"slower", "text -\n"},
    {"sound", "text s\n"},
    {"single step", "text n\n"},
    {"fast forward", "text M\n"},
    {"to the end", "text 0\n"},
    {"two minutes before the end", "text 4\n"},
    {"ninety seconds before", "text 5\n"},
    {"sixty seconds before", "text 6\n"},
    {"thirty seconds before", "text 7\n"},
    {"ten seconds before", "text 8\n"},
    {"five seconds before", "text 9\n"},
    {"pause twice", "text P\n+2000 text P\n"},
};

// The key lines at theStart ms of the program's clock.
std::string KeyScript(const char* theKeys, int theStart)
{
    std::string script;
    std::istringstream lines(theKeys);
    std::string line;
    while (std::getline(lines, line))
    {
        int at = theStart;
        if (line[0] == '+')
        {
            at += std::atoi(line.c_str() + 1);
            line = line.substr(line.find(' ') + 1);
        }
        script += std::to_string(at) + " " + line + "\n";
    }
    return script;
}

class SessionPlaybackKeys : public GameProgram::ScriptedRunTest
{
protected:
    // Fourteen playbacks of a session: the normal build shows what the
    // keys do to the game; the sanitized one adds nothing but its time.
    static bool Left() { return GameProgram::ScriptedRunsSkipped() || GameProgram::kSanitized; }
    static void SetUpTestSuite()
    {
        if (Left())
            return;
        sRoot = GameProgram::MakeRoot("quobble-session-keys");
        sRecorded = Record();
    }
    void SetUp() override
    {
        if (GameProgram::kSanitized)
            GTEST_SKIP() << "the playback keys are checked in the normal build";
        ScriptedRunTest::SetUp();
    }
    static void TearDownTestSuite()
    {
        if (getenv("QUOBBLE_KEEP_E2E") == nullptr)
            GameProgram::RemoveRoot(sRoot);
    }

    // The session recorded; false when it did not get through its levels.
    static bool Record()
    {
        HeldScript s(sRoot);
        if (!s.Start({"-record", "-demofile=" + sRoot + "/session.dmo"}, {}, "recorded.log") ||
            !s.WaitFor([](const StateLine& l) { return l.Int("widget") == 3 && l.Text("screen") == "doors:0"; }, 100,
                       60000))
            return false;
        // The new-player window, a name, Play and Play on the map.
        s.Step(2500);
        s.Step(300, {{0, "text K"}, {50, "text i"}, {100, "text k"}, {150, "text i"}});
        s.Step(1100, {{0, "key Return"}});
        s.Step(3000, {{0, "move 374 188"}, {100, "click left 374 188"}});
        s.Step(100, {{0, "move 358 268"}, {100, "click left 358 268"}});
        if (!s.WaitFor([](const StateLine& l) { return l.Int("widget") == 5 && l.Has("level"); }, 100, 10000))
            return false;
        // The story intro, skipped by a press once its guard is over.
        s.Step(2500);
        s.Step(100, {{0, "down left 100 100"}, {50, "up left 100 100"}});
        if (!s.WaitFor([](const StateLine& l) { return l.Int("intro") == 3; }, 100, 10000))
            return false;
        for (int level = 0; level < 3; ++level)
            if (!WinLevel(s))
                return false;
        // Level 3 goes on until the demo is long enough for the earliest
        // jump to land after the key.
        if (!s.WaitFor([](const StateLine& l) { return l.Int("level") == 2 && l.Int("profile_level") == 3; }, 100,
                       20000) ||
            !s.WaitFor([](const StateLine& l) { return l.Int("update") * 10 > kKeyAt + 121000; }, 1000, 120000))
            return false;
        std::string output;
        int code = s.End("500 close\n", output);
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line))
            EXPECT_EQ(line.rfind("input script: held at ", 0), 0u) << line;
        return code == 0;
    }

    static std::string sRoot;
    static bool sRecorded;
};

std::string SessionPlaybackKeys::sRoot;
bool SessionPlaybackKeys::sRecorded = false;
} // namespace

TEST_F(SessionPlaybackKeys, EachKeyGivesThePlainPlaybacksRun)
{
    ASSERT_TRUE(sRecorded) << "the session did not get through levels 0 to 2 (QUOBBLE_KEEP_E2E=1 keeps its files)";
    std::string recorded = GameProgram::ReadFile(sRoot + "/recorded.log");
    ASSERT_GT(GameProgram::LastUpdate(recorded) * 10 - kKeyAt, 120000) << "every jump key jumps";

    // The plain playback and every keyed one at once, each on its own.
    const size_t count = sizeof kKeys / sizeof kKeys[0];
    std::vector<std::string> logs(count + 1);
    std::vector<std::thread> players;
    for (size_t k = 0; k <= count; ++k)
        players.emplace_back([&logs, k] {
            logs[k] = GameProgram::PlayDemo(sRoot + "/session.dmo", k < count ? KeyScript(kKeys[k].mKeys, kKeyAt) : "");
        });
    for (std::thread& player : players)
        player.join();
    const std::string& plain = logs[count];
    ASSERT_TRUE(plain == recorded) << "the plain playback leaves the recording at update "
                                   << GameProgram::FirstDifference(recorded, plain);
    for (size_t k = 0; k < count; ++k)
    {
        SCOPED_TRACE(std::string("key: ") + kKeys[k].mName);
        // The demo ends with its close, so every key plays it to the end.
        bool prefix = plain.compare(0, logs[k].size(), logs[k]) == 0;
        EXPECT_TRUE(logs[k] == plain) << (prefix ? "the playback stops early, at update "
                                                 : "the playback leaves the plain one at update ")
                                      << GameProgram::FirstDifference(plain, logs[k]);
    }
}
