// The game program started headless on the sample content and the virtual
// clock, recorded as a demo: it shows the logo, the loading screen and the
// closed doors and reaches the main menu without a load error; the demo
// played back gives the same state log, update for update.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "GameProgram.h"

namespace
{
// The script waits on the state log for the idle menu and closes the program
// a while after it (the loading thread's share of the virtual clock varies).
const char* const kScript = "0 wait 600000 widget=3 screen=doors:0\n2000 close\n";
// Frames are captured every step of the program's clock up to a bound the
// start-up stays well below even on a loaded machine.
const int kCaptureUntilMs = 300000;
const int kCaptureStepMs = 100;
// Game widget updates from the logo to the menu: logo 3 s, loading, doors.
const int kWidgetUpdatesToMenu = 700;

using GameProgram::Picture;

// One line of the state log, by its fields.
struct StateLine
{
    int mUpdate = 0;
    int mWidget = 0;
    std::string mScreen;
    int mStep = 0;
};

class GameStartup : public GameProgram::ScriptedRunTest
{
protected:
    static void SetUpTestSuite()
    {
        if (GameProgram::ScriptedRunsSkipped())
            return;
        sRoot = GameProgram::MakeRoot("quobble-game-e2e");
        std::ofstream(sRoot + "/script.txt") << kScript;
        std::string times;
        for (int t = kCaptureStepMs; t < kCaptureUntilMs; t += kCaptureStepMs)
            times += (times.empty() ? "" : ",") + std::to_string(t);
        sExitCode = Run({"-record", "-demofile=" + sRoot + "/startup.dmo"},
                        {"QUOBBLE_INPUT_SCRIPT=" + sRoot + "/script.txt", "QUOBBLE_STATE_LOG=" + sRoot + "/recorded.log",
                         "QUOBBLE_CAPTURE=" + sRoot + "/captures", "QUOBBLE_CAPTURE_AT=" + times},
                        sOutput);
    }
    static void TearDownTestSuite()
    {
        GameProgram::RemoveRoot(sRoot);
    }

    static std::string Read(const std::string& thePath) { return GameProgram::ReadFile(thePath); }

    static int Run(const std::vector<std::string>& theArguments, const std::vector<std::string>& theExtraEnvironment,
                   std::string& theOutput)
    {
        return GameProgram::Run(sRoot, theArguments, theExtraEnvironment, theOutput);
    }

    static std::vector<StateLine> StateLines(const std::string& theLog)
    {
        std::vector<StateLine> lines;
        std::istringstream in(theLog);
        std::string text;
        std::regex fields("update=(\\d+) frame=\\d+ widget=(\\d+) screen=(\\S+) step=(\\d+) .*");
        std::smatch match;
        while (std::getline(in, text))
        {
            if (!std::regex_match(text, match, fields))
            {
                ADD_FAILURE() << "state log line: " << text;
                continue;
            }
            lines.push_back({std::stoi(match[1]), std::stoi(match[2]), match[3], std::stoi(match[4])});
        }
        return lines;
    }

    // The capture of the program's clock at about that update (10 ms each),
    // taken at the step at or before it.
    static Picture CaptureAt(int theUpdate)
    {
        int time = theUpdate * 10 / kCaptureStepMs * kCaptureStepMs;
        Picture picture;
        std::string path = sRoot + "/captures/capture-" + std::to_string(time) + ".png";
        EXPECT_TRUE(picture.Read(path)) << path;
        return picture;
    }

    static std::string sRoot;
    static int sExitCode;
    static std::string sOutput;
};

std::string GameStartup::sRoot;
int GameStartup::sExitCode = -1;
std::string GameStartup::sOutput;

int FirstUpdate(const std::vector<StateLine>& theLines, bool (*theTest)(const StateLine&))
{
    for (const StateLine& line : theLines)
        if (theTest(line))
            return line.mUpdate;
    return -1;
}
} // namespace

TEST_F(GameStartup, ReachesTheMenuShowingLogoLoadingAndDoorsAndReplaysFromItsDemo)
{
    ASSERT_EQ(sExitCode, 0) << sOutput;
    for (const char* error : {"not found", "rror", "ailed", "Cannot", "cannot"})
        EXPECT_EQ(sOutput.find(error), std::string::npos) << error << "\n" << sOutput;

    std::vector<StateLine> lines = StateLines(Read(sRoot + "/recorded.log"));
    ASSERT_FALSE(lines.empty());
    int first = lines.front().mUpdate;
    int menu = FirstUpdate(lines, [](const StateLine& l) { return l.mWidget == 3; });
    ASSERT_GT(menu, 0) << "the menu was never reached";
    EXPECT_LE(menu - first, kWidgetUpdatesToMenu);
    EXPECT_EQ(lines.back().mWidget, 3) << "it stays in the menu until closed";

    // The logo once it has grown in: black around, the logo's blue at the centre.
    int logo = FirstUpdate(lines, [](const StateLine& l) { return l.mScreen == "logo:0"; }) + 150;
    Picture logoFrame = CaptureAt(logo);
    int r, g, b;
    logoFrame.At(3, 3, r, g, b);
    EXPECT_EQ(r + g + b, 0) << "corner of the logo frame";
    logoFrame.AtVirtual(0, 0, r, g, b);
    EXPECT_GT(b, r + 50) << "centre of the logo frame";

    // The loading screen half-way through the steps: the first bar filled.
    // The loading thread runs on the real clock, so under load the steps
    // reach the program's clock at other times: any capture of the steps'
    // span may show it.
    int loading = FirstUpdate(lines, [](const StateLine& l) { return l.mStep == 6; });
    int loaded = FirstUpdate(lines, [](const StateLine& l) { return l.mStep > 10; });
    ASSERT_GT(loading, 0);
    bool barShown = false;
    for (int time = kCaptureStepMs; time < kCaptureUntilMs && !barShown; time += kCaptureStepMs)
    {
        Picture frame;
        if (!frame.Read(sRoot + "/captures/capture-" + std::to_string(time) + ".png"))
            continue;
        frame.AtVirtual(-700, 200, r, g, b);
        barShown = std::abs(r - 225) <= 8 && std::abs(g - 150) <= 8 && std::abs(b) <= 8;
    }
    EXPECT_TRUE(barShown) << "no capture shows the loading bar (steps from update " << loading << " to " << loaded
                          << ")";

    // The doors shut: wood across the whole window.
    int closed = FirstUpdate(lines, [](const StateLine& l) { return l.mScreen == "doors:2"; });
    Picture doorFrame = CaptureAt(closed);
    int wood = 0, samples = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 15; ++x, ++samples)
        {
            doorFrame.At((int)((x + 0.5) * doorFrame.mWidth / 15), (int)((y + 0.5) * doorFrame.mHeight / 11), r, g, b);
            wood += r > g && g > b && r - b > 30 && r < 230;
        }
    EXPECT_GT(wood * 10, samples * 7) << wood << " of " << samples << " samples are door wood";

    // The menu behind the opened doors: sky along the top row where the
    // game's pointer, the logo and the swaying vines leave it free (the
    // doors' wood shows none).
    Picture menuFrame = CaptureAt(lines.back().mUpdate - 50);
    int sky = 0;
    for (int i = 1; i < 20; ++i)
    {
        menuFrame.At(i * menuFrame.mWidth / 20, 3, r, g, b);
        sky += b > r;
    }
    EXPECT_GE(sky, 4) << sky << " of 19 samples show sky";

    // The recorded start-up played back: the same states, update for update.
    std::string recorded = Read(sRoot + "/recorded.log");
    std::string output;
    ASSERT_EQ(Run({"-play", "-demofile=" + sRoot + "/startup.dmo"}, {"QUOBBLE_STATE_LOG=" + sRoot + "/played.log"},
                  output),
              0)
        << output;
    EXPECT_EQ(Read(sRoot + "/played.log"), recorded);
}
