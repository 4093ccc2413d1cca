// A whole session of the real program from fresh user data, played by a
// script that holds at each step and chooses its next input from the state
// log: the logo, the loading screen, the new-player window and a typed
// name, the section map, the story intro skipped, levels 0..2 with their
// hints and level 3 won by shots chosen on a model of the field (one rope
// shot into a bug on purpose), the statistics, the village at the middle of
// the section with a building bought, level 4 with the coin's power-up
// taken and used, the in-level menu and the pause, ropes shot into bugs
// until the game is over, the high scores and the quit. Frames captured at
// named points are checked by content; a second run reads the user data
// back; the recorded demo is played twice, each from fresh user data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/game/FieldModel.h"
#include "tests/e2e/game/HeldScript.h"

namespace
{
using GameProgram::HeldScript;
using GameProgram::Picture;
using GameProgram::StateLine;
using GameProgram::Parchment;

// Scene units of lattice point (0, 0) of the level (its position).
const float kLevelX = -844, kLevelY = -480;

struct Bug
{
    float mX, mY;
};

std::vector<Bug> BugsOf(const StateLine& theLine)
{
    std::vector<Bug> bugs;
    std::istringstream in(theLine.Text("bugat"));
    std::string item;
    while (std::getline(in, item, ';'))
    {
        size_t comma = item.find(',');
        if (comma != std::string::npos)
            bugs.push_back({(float)std::atof(item.c_str()), (float)std::atof(item.c_str() + comma + 1)});
    }
    return bugs;
}

// Window pixels (716 x 537) at which the monkey aims at lattice point (c, r):
// it hangs at the pointer, its aim 24 units below.
std::pair<int, int> PixelOf(int theCol, int theRow)
{
    float vx = kLevelX + 31.0f * theCol + 2;
    float vy = kLevelY + 31.0f * theRow - 24 + 2;
    return {(int)std::lround((vx + 960) * 716 / 1920), (int)std::lround((vy + 600) * 537 / 1200)};
}

// Frames an arrow takes per lattice point of its flight.
const float kFramesPerPoint = 13;

// How near a bug moving on as it did (theVX, theVY per frame) comes to the
// rope while it is laid, less a margin: each rope point counts from the
// moment its arrow passes it until the longer arm has landed. The margin
// grows with time, for the turns the bug may take. Below 0: it may meet it.
float Clearance(const FieldModel::Shot& theShot, const Bug& theBug, float theVX, float theVY)
{
    int along = theShot.mVertical ? theShot.mRow : theShot.mCol;
    int arm = std::max(along - theShot.mStart, theShot.mEnd - along);
    float landed = kFramesPerPoint * arm + 20;
    float clearance = 1e9f;
    for (float t = 0; t <= landed; t += 5)
    {
        float bx = theBug.mX + theVX * t, by = theBug.mY + theVY * t;
        float margin = 35 + 0.2f * t;
        for (int k = theShot.mStart; k <= theShot.mEnd; ++k)
        {
            if (kFramesPerPoint * std::abs(k - along) > t)
                continue;
            float x = kLevelX + 31.0f * (theShot.mVertical ? theShot.mCol : k);
            float y = kLevelY + 31.0f * (theShot.mVertical ? k : theShot.mRow);
            clearance = std::min(clearance, std::hypot(bx - x, by - y) - margin);
        }
    }
    return clearance;
}

// Distance of a bug from the rope of a shot, in scene units.
float DistanceToRope(const FieldModel::Shot& theShot, const Bug& theBug)
{
    float x0 = kLevelX + 31.0f * (theShot.mVertical ? theShot.mCol : theShot.mStart);
    float y0 = kLevelY + 31.0f * (theShot.mVertical ? theShot.mStart : theShot.mRow);
    float x1 = kLevelX + 31.0f * (theShot.mVertical ? theShot.mCol : theShot.mEnd);
    float y1 = kLevelY + 31.0f * (theShot.mVertical ? theShot.mEnd : theShot.mRow);
    float px = std::max(x0, std::min(x1, theBug.mX));
    float py = std::max(y0, std::min(y1, theBug.mY));
    return std::hypot(theBug.mX - px, theBug.mY - py);
}

class FullSession : public GameProgram::ScriptedRunTest
{
protected:
    static void SetUpTestSuite()
    {
        if (GameProgram::ScriptedRunsSkipped())
            return;
        sRoot = GameProgram::MakeRoot("quobble-session-e2e");
        Play();
        if (sExit == 0)
            ReadBackAndReplay();
    }
    static void TearDownTestSuite()
    {
        if (getenv("QUOBBLE_KEEP_E2E") == nullptr)
            GameProgram::RemoveRoot(sRoot);
    }

    // Names each point of the session reached, in order.
    static void Reached(const std::string& theName) { sReached.push_back(theName); }

    static bool Capture(HeldScript& s, const std::string& theName)
    {
        return s.Step(30, {{0, "capture " + theName}});
    }

    // Moves the pointer so the monkey aims at (c, r); true once the state
    // log shows that aim.
    static bool AimAt(HeldScript& s, int c, int r)
    {
        auto [x, y] = PixelOf(c, r);
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            std::string move = "move " + std::to_string(x) + " " + std::to_string(y);
            if (!s.Step(60, {{0, move}, {20, move}}))
                return false;
            std::vector<int> aim = s.State().Ints("aim");
            if (aim.size() == 2 && aim[0] == c && aim[1] == r)
                return true;
            if (aim.size() == 2)
            {
                x += aim[0] < c ? 2 : aim[0] > c ? -2 : 0;
                y += aim[1] < r ? 2 : aim[1] > r ? -2 : 0;
            }
        }
        return false;
    }

    // The shot the model would take now: the most squares filled by a rope
    // no bug is near. theIntoBug instead looks for a rope with a bug close
    // beside it, away from the monkey.
    static bool ChooseShot(const FieldModel& theField, const StateLine& theBefore, const StateLine& theState,
                           int theFrames, bool theIntoBug, bool theRisky, FieldModel::Shot& theShot)
    {
        std::vector<Bug> bugs = BugsOf(theState);
        std::vector<Bug> before = BugsOf(theBefore);
        bool found = false;
        float best = 0;
        for (int r = 1; r < FieldModel::kRows - 1; ++r)
            for (int c = 1; c < FieldModel::kColumns - 1; ++c)
            {
                if (!theField.Aimable(c, r))
                    continue;
                FieldModel::Shot shot = theField.Aim(c, r, false);
                // A new profile's level 0 fills one side even without bugs.
                if (!theField.Split(shot, bugs.empty() && theState.Int("profile_level") > 0))
                    continue;
                // A rope that fills nothing still walls the field (a ring
                // round a hole needs two).
                float gain = shot.mFills.empty() ? -1000.0f : (float)shot.mFills.size();
                // The coin's square filled hands out its power-up.
                std::vector<int> coin = theState.Ints("coin");
                if (coin.size() == 2 && std::find(shot.mFills.begin(), shot.mFills.end(),
                                                  FieldModel::Index(coin[0], coin[1])) != shot.mFills.end())
                    gain += 400;
                float nearest = 1e9f, fromMonkey = 1e9f;
                float clearance = 1e9f;
                for (size_t i = 0; i < bugs.size(); ++i)
                {
                    const Bug& bug = bugs[i];
                    nearest = std::min(nearest, DistanceToRope(shot, bug));
                    fromMonkey = std::min(fromMonkey, std::hypot(bug.mX - (kLevelX + 31.0f * c),
                                                                 bug.mY - (kLevelY + 31.0f * r)));
                    float vx = 0, vy = 0;
                    if (before.size() == bugs.size())
                    {
                        vx = (bug.mX - before[i].mX) / theFrames;
                        vy = (bug.mY - before[i].mY) / theFrames;
                    }
                    clearance = std::min(clearance, Clearance(shot, bug, vx, vy));
                }
                int along = shot.mVertical ? r : c;
                int arm = std::max(along - shot.mStart, shot.mEnd - along);
                bool usable;
                float score;
                if (theIntoBug)
                {
                    // The bug's way crosses the rope while it is laid.
                    usable = (nearest < 20 || clearance < -25) && fromMonkey > 100;
                    score = -std::min(nearest, clearance + 25);
                }
                else
                {
                    usable = fromMonkey >= 70 && (theRisky || clearance > 0);
                    score = theRisky ? std::min(clearance, 200.0f) + 0.1f * gain : gain - 2.0f * arm;
                }
                if (usable && (!found || score > best))
                {
                    best = score;
                    theShot = shot;
                    found = true;
                }
            }
        return found;
    }

    // Aims and fires one shot; waits until its rope has landed or snapped.
    // Returns the rope's end state (2 landed, 3 snapped), 0 when it was not
    // fired.
    static int Shoot(HeldScript& s, const FieldModel::Shot& theShot)
    {
        if (!AimAt(s, theShot.mCol, theShot.mRow))
            return 0;
        std::vector<int> span = s.State().Ints("span");
        if (span.size() != 3 || span[0] != (theShot.mVertical ? 1 : 0))
            return 0;
        auto [x, y] = PixelOf(theShot.mCol, theShot.mRow);
        std::string at = std::to_string(x) + " " + std::to_string(y);
        if (!s.Step(30, {{0, "down left " + at}, {20, "up left " + at}}))
            return 0;
        if (!s.WaitFor([](const StateLine& l) { return l.Int("rope") != 1 && l.Int("rope") != 4; }, 20, 5000))
            return 0;
        int end = s.State().Int("rope");
        // The fill wave lands and the shot lock runs out.
        s.WaitFor([](const StateLine& l) { return l.Int("waves") == 0; }, 100, 8000);
        s.Step(300);
        return end;
    }

    // Plays the current level until it is won (or the game ends); with
    // theSnapFirst one rope is first shot into a bug. With theUntilPowerUp
    // only until a power-up from the coin has been used: one the monkey
    // holds is dropped by a click.
    static bool WinLevel(HeldScript& s, bool theSnapFirst, bool theUntilPowerUp = false)
    {
        int level = s.State().Int("profile_level");
        FieldModel field;
        if (!LoadField(field, level))
            return false;
        if (!s.WaitFor([](const StateLine& l) { return l.Int("level") == 2; }, 100, 20000))
            return false;
        if (!s.Step(700)) // the shot lock of the level's start
            return false;
        bool snapDue = theSnapFirst;
        int waits = 0;
        for (int tries = 0; tries < 120 && s.State().Int("level") == 2; ++tries)
        {
            FieldModel::Shot shot;
            StateLine before = s.State();
            if (!s.Step(50))
                return false;
            // After a long wait for a safe shot, the least risky one.
            if (!ChooseShot(field, before, s.State(), 5, snapDue, waits >= 20, shot))
            {
                if (!s.Step(100))
                    return false;
                ++waits;
                continue;
            }
            waits = 0;
            int lives = s.State().Int("lives");
            int end = Shoot(s, shot);
            if (end == 3)
            {
                sSnaps.push_back({lives, s.State().Int("lives")});
                snapDue = false;
            }
            else if (end == 2)
                field.Commit(shot);
            if (s.State().Int("lives") <= 0)
                return false;
            sField = field;
            if (theUntilPowerUp && UsePowerUp(s, shot))
                return true;
        }
        return s.State().Int("level") != 2;
    }

    // A power-up the coin handed out: one the monkey holds is used by a
    // click; true once one is in use (its state 4 deployed or 6 in use).
    static bool UsePowerUp(HeldScript& s, const FieldModel::Shot& theShot)
    {
        auto state = [&] {
            std::string bonus = s.State().Text("bonus");
            return bonus.empty() || bonus[0] == '-' ? -1 : std::atoi(bonus.c_str() + bonus.find(':') + 1);
        };
        s.WaitFor([&](const StateLine&) { return state() >= 2; }, 100, 3000);
        if (state() == 2)
        {
            Capture(s, "powerup-held");
            sPowerUp = s.State().Text("bonus");
            auto [x, y] = PixelOf(theShot.mCol, theShot.mRow);
            std::string at = std::to_string(x) + " " + std::to_string(y);
            s.Step(200, {{0, "down left " + at}, {50, "up left " + at}});
            s.WaitFor([&](const StateLine&) { return state() >= 4; }, 50, 3000);
        }
        if (state() < 4)
            return false;
        if (sPowerUp.empty())
            sPowerUp = s.State().Text("bonus");
        Capture(s, "powerup");
        Reached("power-up used");
        return true;
    }

    // The statistics of a won level, captured and clicked away.
    static bool ClickStatistics(HeldScript& s, const std::string& theCapture)
    {
        if (!s.WaitFor([](const StateLine& l) { return l.Int("level") == 5; }, 100, 20000) ||
            !s.WaitFor([](const StateLine& l) { return l.Int("stats") == 2; }, 100, 20000))
            return false;
        if (!theCapture.empty())
            Capture(s, theCapture);
        return s.Step(100, {{0, "down left 358 400"}, {200, "up left 358 400"}}) &&
               s.WaitFor([](const StateLine& l) { return l.Int("level") != 5; }, 100, 10000);
    }

    static void Play()
    {
        HeldScript s(sRoot);
        if (!s.Start({"-record", "-demofile=" + sRoot + "/session.dmo"}, {"QUOBBLE_CAPTURE=" + sRoot + "/captures"},
                     "recorded.log"))
            return;
        // The logo, the loading screen and the menu behind the doors.
        if (!s.WaitFor([](const StateLine& l) { return l.Text("screen") == "logo:0"; }, 100, 10000))
            return;
        s.Step(1500);
        Capture(s, "logo");
        Reached("logo");
        if (!s.WaitFor([](const StateLine& l) { return l.Int("widget") == 1; }, 50, 20000))
            return;
        Capture(s, "loading");
        Reached("loading");
        if (!s.WaitFor([](const StateLine& l) { return l.Int("widget") == 3 && l.Text("screen") == "doors:0"; }, 100,
                       60000))
            return;
        // Fresh user data: the new-player window opens by itself.
        s.Step(2500);
        Capture(s, "newplayer");
        Reached("menu");
        s.Step(300, {{0, "text K"}, {50, "text i"}, {100, "text k"}, {150, "text i"}});
        Capture(s, "name");
        s.Step(1100, {{0, "key Return"}});
        // Play, then Play on the section map.
        s.Step(3000, {{0, "move 374 188"}, {100, "click left 374 188"}});
        Capture(s, "map");
        s.Step(100, {{0, "move 358 268"}, {100, "click left 358 268"}});
        if (!s.WaitFor([](const StateLine& l) { return l.Int("widget") == 5 && l.Has("level"); }, 100, 10000))
            return;
        Reached("level");
        // The story intro, skipped by a press once its guard is over.
        s.Step(2500);
        Capture(s, "intro");
        s.Step(100, {{0, "down left 100 100"}, {50, "up left 100 100"}});
        if (!s.WaitFor([](const StateLine& l) { return l.Int("intro") == 3; }, 100, 10000))
            return;
        Reached("intro skipped");
        // Levels 0..2 with their hints and level 3, the middle of the first
        // section; the first level with bugs gets a rope shot into a bug.
        for (int level = 0; level < 4; ++level)
        {
            if (!s.WaitFor([&](const StateLine& l) { return l.Int("level") == 2 && (level == 3 || l.Int("hint") > 0); },
                           100, 20000))
                return;
            if (level < 3)
            {
                Capture(s, "hint" + std::to_string(level));
                Reached("hint " + std::to_string(level));
            }
            if (!WinLevel(s, level == 1))
                return;
            Reached("won " + std::to_string(level));
            if (!ClickStatistics(s, level == 0 ? "statistics" : ""))
                return;
        }
        // The village: its welcome clicked away, the shop, a purchase.
        if (!s.WaitFor([](const StateLine& l) { return l.Int("widget") == 7 && l.Text("screen") == "doors:0"; }, 100,
                       20000))
            return;
        s.Step(3000);
        Capture(s, "village");
        Reached("village");
        s.Step(200, {{0, "down left 358 400"}, {100, "up left 358 400"}});
        if (!s.WaitFor([](const StateLine& l) { return l.Int("village") == 6; }, 100, 20000))
            return;
        s.Step(2000);
        Capture(s, "shop");
        sBananas.first = s.State().Int("bananas");
        s.Step(1500, {{0, "move 635 169"}, {100, "click left 635 169"}});
        sBananas.second = s.State().Int("bananas");
        Capture(s, "bought");
        Reached("purchase");
        // Done: a visit in the middle of a section goes straight on to the
        // next level (the map shows only when the section changes).
        s.Step(1000, {{0, "move 638 505"}, {100, "click left 638 505"}});
        if (!s.WaitFor([](const StateLine& l) { return l.Int("widget") == 5 && l.Int("level") == 2; }, 100, 20000))
            return;
        Reached("level 4");
        if (!WinLevel(s, false, true))
            return;
        // The in-level menu, then the pause window by focus loss.
        s.Step(500, {{0, "move 22 16"}, {100, "click left 22 16"}});
        Capture(s, "ingamemenu");
        Reached("in-level menu");
        // Resume (the menu's first button).
        s.Step(1500, {{0, "move 358 210"}, {100, "click left 358 210"}});
        s.Step(1000, {{0, "focus 0"}});
        Capture(s, "pause");
        Reached("pause");
        // Its Resume button.
        s.Step(1500, {{0, "focus 1"}, {400, "move 357 296"}, {500, "click left 357 296"}});
        // Every life lost to bugs: the game is over.
        // Ropes shot into bugs until no life is left; a level whose bugs are
        // all gone is won and the next one played.
        FieldModel field = sField;
        for (int tries = 0; tries < 600 && s.State().Int("lives") > 0; ++tries)
        {
            int state = s.State().Int("level");
            if (state == 5)
            {
                ClickStatistics(s, "");
                continue;
            }
            if (state != 2)
            {
                if (state == 1)
                    LoadField(field, s.State().Int("profile_level"));
                s.Step(100);
                continue;
            }
            FieldModel::Shot shot;
            int lives = s.State().Int("lives");
            StateLine before = s.State();
            s.Step(50);
            bool intoBug = !BugsOf(s.State()).empty();
            if (!ChooseShot(field, before, s.State(), 5, intoBug, false, shot))
                continue;
            int end = Shoot(s, shot);
            if (end == 3)
                sSnaps.push_back({lives, s.State().Int("lives")});
            else if (end == 2)
                field.Commit(shot);
        }
        if (!s.WaitFor([](const StateLine& l) { return l.Int("level") == 7; }, 100, 10000))
            return;
        Reached("game over");
        s.Step(2000);
        Capture(s, "gameover");
        // Back at the menu, the high scores show the new entry.
        if (!s.WaitFor([](const StateLine& l) { return l.Int("widget") == 3 && l.Text("screen") == "doors:0"; }, 100,
                       20000))
            return;
        s.Step(2000);
        Capture(s, "highscores");
        Reached("high scores");
        sExit = s.End("0 close\n", sOutput);
    }

    // The field of a level as it starts: levels 0..4 read the level
    // pictures (their layout goldens), later ones reached by play the
    // generator.
    static bool LoadField(FieldModel& theField, int theLevel)
    {
        if (theLevel >= 5)
            return theField.Generate(theLevel);
        return theField.Load(std::string(QUOBBLE_SOURCE_DIR) + "/tests/game/level/golden/level_0" +
                             std::to_string(theLevel + 1) + ".txt");
    }

    // The user data read back: the program started again on what the
    // session left, to its menu; meanwhile the recorded demo is played twice,
    // each from fresh user data of its own (fast-forwarded when sanitized).
    static void ReadBackAndReplay()
    {
        std::vector<std::string> roots;
        std::vector<pid_t> plays;
        for (int i = 0; i < 2; ++i)
        {
            roots.push_back(GameProgram::MakeRoot("quobble-session-play"));
            std::vector<std::string> environment = {"QUOBBLE_STATE_LOG=" + roots[i] + "/played.log"};
            GameProgram::FastPlaybackWhenSanitized(roots[i], environment);
            plays.push_back(
                GameProgram::Start(roots[i], {"-play", "-demofile=" + sRoot + "/session.dmo"}, environment));
        }
        {
            HeldScript s(sRoot);
            if (s.Start({}, {"QUOBBLE_CAPTURE=" + sRoot + "/captures"}, "again.log") &&
                s.WaitFor([](const StateLine& l) { return l.Int("widget") == 3 && l.Text("screen") == "doors:0"; },
                          100, 60000))
            {
                s.Step(2500);
                sAgain = s.State();
                // The menu's high-score button.
                s.Step(1500, {{0, "move 374 307"}, {100, "click left 374 307"}});
                Capture(s, "again-highscores");
                std::string output;
                sAgainExit = s.End("0 close\n", output);
            }
        }
        for (int i = 0; i < 2; ++i)
        {
            std::string output;
            sPlayExit[i] = GameProgram::Finish(roots[i], plays[i], output);
            sPlayed[i] = GameProgram::ReadFile(roots[i] + "/played.log");
            std::ofstream(sRoot + "/played-" + std::to_string(i) + ".log") << sPlayed[i];
            GameProgram::RemoveRoot(roots[i]);
        }
    }

    static Picture Frame(const std::string& theName)
    {
        Picture picture;
        EXPECT_TRUE(picture.Read(sRoot + "/captures/capture-" + theName + ".png")) << theName;
        return picture;
    }

    static std::string sRoot;
    static FieldModel sField; // the level's field as the last shots left it
    static std::string sPowerUp;
    static std::pair<int, int> sBananas;
    static std::vector<std::string> sReached;
    static std::vector<std::pair<int, int>> sSnaps;
    static int sExit;
    static std::string sOutput;
    static StateLine sAgain;
    static int sAgainExit;
    static int sPlayExit[2];
    static std::string sPlayed[2];
};

std::string FullSession::sRoot;
std::string FullSession::sPowerUp;
FieldModel FullSession::sField;
std::pair<int, int> FullSession::sBananas;
std::vector<std::string> FullSession::sReached;
std::vector<std::pair<int, int>> FullSession::sSnaps;
int FullSession::sExit = -1;
std::string FullSession::sOutput;
StateLine FullSession::sAgain;
int FullSession::sAgainExit = -1;
int FullSession::sPlayExit[2] = {-1, -1};
std::string FullSession::sPlayed[2];
} // namespace

// One test, so that the session runs once also where each test runs in a
// process of its own.
TEST_F(FullSession, FromFreshUserDataToGameOverReadBackAndReplayed)
{
    {
        SCOPED_TRACE("reaches every point in order");
        std::string reached;
        for (const std::string& point : sReached)
            reached += point + "; ";
        EXPECT_EQ(reached, "logo; loading; menu; level; intro skipped; hint 0; won 0; hint 1; won 1; hint 2; won 2; "
                           "won 3; village; purchase; level 4; power-up used; in-level menu; pause; game over; "
                           "high scores; ");
        EXPECT_EQ(sExit, 0) << sOutput;
        for (const char* error : {"not found", "rror", "ailed", "annot", "damaged"})
            EXPECT_EQ(sOutput.find(error), std::string::npos) << error << "\n" << sOutput;
    }
    ASSERT_EQ(sExit, 0);
    {
        SCOPED_TRACE("state log shows the rules at work");
        ASSERT_FALSE(sSnaps.empty()) << "no rope snapped";
        for (auto [before, after] : sSnaps)
            EXPECT_EQ(after, before - 1) << "a snapped rope costs a life";
        // The first building costs 150 bananas.
        EXPECT_EQ(sBananas.first - sBananas.second, 150);
        // The power-up bought in the village (the missile) came from the coin.
        EXPECT_EQ(sPowerUp.substr(0, sPowerUp.find(':')), "7") << sPowerUp;
        std::vector<StateLine> lines = GameProgram::ReadStateLog(sRoot + "/recorded.log");
        ASSERT_FALSE(lines.empty());
        int gameOver = -1, bestLevel = 0, hints = 0, previousHint = -1, lives = -1;
        for (const StateLine& line : lines)
        {
            if (gameOver < 0 && line.Int("level") == 7)
                gameOver = lives;
            lives = line.Int("lives");
            bestLevel = std::max(bestLevel, line.Int("profile_level"));
            if (line.Int("hint") > 0 && line.Int("hint") != previousHint)
                ++hints;
            previousHint = line.Int("hint");
        }
        // Levels 0..3 are won; whether a later level is won before the last
        // life goes depends on where the bugs wander.
        EXPECT_GE(bestLevel, 4);
        EXPECT_GE(hints, 3) << "the hints of levels 0..2";
        EXPECT_EQ(gameOver, 0) << "the game ends with the last life";
    }
    {
        SCOPED_TRACE("frames show each screen");
        auto yellow = [](int r, int g, int b) { return r > 200 && g > 180 && b < 90; };
        auto red = [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; };
        auto green = [](int r, int g, int b) { return g > 170 && r < 140 && b < 140; };
        auto bubble = [](int r, int g, int b) { return r > 240 && g > 235 && b > 210; };
        int r, g, b;
        Picture logo = Frame("logo");
        logo.At(3, 3, r, g, b);
        EXPECT_EQ(r + g + b, 0) << "the logo on black";
        EXPECT_GT(Frame("newplayer").Count(300, 240, 420, 300, Parchment), 500) << "the new-player window";
        EXPECT_GT(Frame("newplayer").Count(190, 150, 530, 215, yellow), 100) << "NEW PLAYER and its prompt";
        EXPECT_GT(Frame("map").Count(40, 60, 680, 480, Parchment), 100000) << "the section map";
        EXPECT_GT(Frame("hint0").Count(0, 0, 716, 537, bubble), 2000) << "the first hint's bubble";
        EXPECT_GT(Frame("statistics").Ink(300, 260, 60), 1000) << "the statistics panel";
        EXPECT_GT(Frame("village").Count(190, 50, 530, 200, bubble), 20000) << "the village's welcome";
        EXPECT_GT(Frame("shop").Count(550, 80, 716, 480, Parchment), 20000) << "the shop's panel";
        EXPECT_NE(Frame("bought").Count(590, 120, 680, 215, Parchment), Frame("shop").Count(590, 120, 680, 215, Parchment))
            << "SOLD stamped on the first offer";
        EXPECT_GT(Frame("ingamemenu").Count(290, 185, 425, 350, green), 3000) << "the in-level menu's buttons";
        EXPECT_GT(Frame("pause").Count(250, 170, 470, 360, Parchment), 10000) << "the pause window";
        EXPECT_GT(Frame("highscores").Count(260, 60, 450, 90, red), 100) << "HIGH SCORES";
        EXPECT_GT(Frame("highscores").Count(140, 110, 540, 410, green), 300) << "the scores";
    }
    {
        SCOPED_TRACE("user data reads back in a second run");
        EXPECT_EQ(sAgainExit, 0);
        // The profile is kept: no new-player window, the game over left it at
        // the first level with its lives.
        EXPECT_EQ(sAgain.Int("profile"), 0);
        EXPECT_EQ(sAgain.Int("lives"), 6);
        std::string scores;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sRoot + "/data"))
            if (entry.path().filename() == "highscores.dat")
                scores = GameProgram::ReadFile(entry.path().string());
        EXPECT_NE(scores.find("Kiki"), std::string::npos) << "the entry is in highscores.dat";
        auto red = [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; };
        EXPECT_GT(Frame("again-highscores").Count(260, 60, 450, 90, red), 100) << "HIGH SCORES";
    }
    {
        SCOPED_TRACE("the recorded session played twice gives its state log both times");
        EXPECT_EQ(sPlayExit[0], 0);
        EXPECT_EQ(sPlayExit[1], 0);
        ASSERT_FALSE(sPlayed[0].empty());
        std::string recorded = GameProgram::ReadFile(sRoot + "/recorded.log");
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(sPlayed[i] == recorded) << "playback " << i << " differs from the recording from update "
                                                << GameProgram::FirstDifference(recorded, sPlayed[i]);
    }
}
