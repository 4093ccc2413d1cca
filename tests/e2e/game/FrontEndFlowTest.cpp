// The front end driven through the real program from fresh user data, on the
// virtual clock with a scripted pointer and keyboard: the new-player window
// opens by itself and takes a typed name, the options are changed and
// cancelled, the high scores and the help are opened and closed, play goes
// through the section map into the first level, and the in-level menu's
// confirmed exit leads back to the menu. Frames of each screen are captured
// and checked by their colours.
#include <gtest/gtest.h>


#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/game/GameProgram.h"

namespace
{
// The loading thread's share of the virtual clock varies between runs: the
// script waits on the state log for the idle menu with the new-player window
// up, and its times count from then. The frames kept: the new-player window,
// the options while dragging, the high scores, the help, the map, the
// in-level menu and its exit question.
const char* const kScript = R"(0 wait 600000 widget=3 screen=doors:0 menu=8
3000 text K
3050 text i
3100 text k
3150 text i
3200 capture newplayer
3300 key Return
4400 move 374 248
4500 click left 374 248
5400 move 417 166
5500 down left 417 166
5600 move 380 166
5700 move 360 166
5750 capture options
5800 up left 360 166
6400 move 450 368
6500 click left 450 368
7900 move 374 307
8000 click left 374 307
9000 capture scores
9900 move 358 458
10000 click left 358 458
11400 move 374 366
11500 click left 374 366
13000 capture help
13900 move 358 268
14000 click left 358 268
15900 move 374 188
16000 click left 374 188
18000 capture map
18900 move 358 268
19000 click left 358 268
25000 move 22 16
25100 click left 22 16
26000 capture ingamemenu
27000 move 358 326
27100 click left 358 326
28000 capture exitquestion
29000 move 279 319
29100 click left 279 319
37000 close
)";

using GameProgram::Parchment;

class FrontEndFlow : public GameProgram::ScriptedRunTest
{
protected:
    static void SetUpTestSuite()
    {
        if (GameProgram::ScriptedRunsSkipped())
            return;
        sRoot = GameProgram::MakeRoot("quobble-frontend-e2e");
        std::ofstream(sRoot + "/script.txt") << kScript;
        std::string output;
        sExitCode = GameProgram::Run(sRoot, {},
                                     {"QUOBBLE_INPUT_SCRIPT=" + sRoot + "/script.txt",
                                      "QUOBBLE_STATE_LOG=" + sRoot + "/state.log", "QUOBBLE_CAPTURE=" + sRoot + "/captures"},
                                     output);
    }
    static void TearDownTestSuite()
    {
        GameProgram::RemoveRoot(sRoot);
    }

    static std::string Read(const std::string& thePath) { return GameProgram::ReadFile(thePath); }

    // The widget states of the state log in order, each once.
    static std::vector<int> WidgetStates()
    {
        std::vector<int> states;
        std::istringstream log(Read(sRoot + "/state.log"));
        std::string line;
        while (std::getline(log, line))
        {
            size_t at = line.find("widget=");
            if (at == std::string::npos)
                continue;
            int state = std::atoi(line.c_str() + at + 7);
            if (states.empty() || states.back() != state)
                states.push_back(state);
        }
        return states;
    }

    static GameProgram::Picture Capture(const char* theName)
    {
        GameProgram::Picture picture;
        EXPECT_TRUE(picture.Read(sRoot + "/captures/capture-" + theName + ".png")) << theName;
        return picture;
    }

    static std::string sRoot;
    static int sExitCode;
};

std::string FrontEndFlow::sRoot;
int FrontEndFlow::sExitCode = -1;
} // namespace

// One test, so that the run happens once also where each test runs in a
// process of its own; each part checks on after another part failed.
TEST_F(FrontEndFlow, FromFreshUserDataThroughEachWindowToTheFirstLevel)
{
    {
        SCOPED_TRACE("from fresh user data to the first level");
        [&] {
            ASSERT_EQ(sExitCode, 0) << Read(sRoot + "/output.txt");
            EXPECT_EQ(Read(sRoot + "/output.txt").find("cannot be read"), std::string::npos) << "every picture loads";
            // Logo, loading, doors, menu, leaving the menu, the level; left through
            // the in-level menu's confirmed exit, back behind the doors to the menu.
            EXPECT_EQ(WidgetStates(), (std::vector<int>{0, 1, 2, 3, 4, 5, 2, 3}));
        }();
    }
    {
        SCOPED_TRACE("cancelled options leave the volumes as they were");
        [&] {
            ASSERT_EQ(sExitCode, 0);
            std::string registry = Read(sRoot + "/config/quobble/registry.txt");
            // 85 %, the default, although the music knob was dragged to the left.
            EXPECT_NE(registry.find("MusicVolume 4 55000000"), std::string::npos) << registry;
            EXPECT_NE(registry.find("SfxVolume 4 55000000"), std::string::npos) << registry;
        }();
    }
    {
        SCOPED_TRACE("each window shows over the menu");
        [&] {
            ASSERT_EQ(sExitCode, 0);
            auto red = [](int r, int g, int b) { return r > 180 && g < 90 && b < 90; };
            auto yellow = [](int r, int g, int b) { return r > 200 && g > 180 && b < 90; };
            auto green = [](int r, int g, int b) { return g > 170 && r < 140 && b < 140; };

            GameProgram::Picture newPlayer = Capture("newplayer");
            EXPECT_GT(newPlayer.Count(300, 240, 420, 300, Parchment), 500) << "the window's face";
            EXPECT_GT(newPlayer.Count(190, 150, 530, 215, yellow), 100) << "NEW PLAYER and its prompt";

            GameProgram::Picture options = Capture("options");
            EXPECT_GT(options.Count(170, 150, 330, 290, yellow), 200) << "the four labels";

            GameProgram::Picture scores = Capture("scores");
            EXPECT_GT(scores.Count(260, 60, 450, 90, red), 100) << "HIGH SCORES";
            EXPECT_GT(scores.Count(400, 110, 540, 400, green), 300) << "the eight scores";

            GameProgram::Picture help = Capture("help");
            EXPECT_GT(help.Count(40, 300, 680, 480, Parchment), 20000) << "the bottom panel slid in";

            GameProgram::Picture map = Capture("map");
            EXPECT_GT(map.Count(40, 60, 680, 480, Parchment), 100000) << "the map unfolded";
            // The dot is small and part transparent: a deep red over the icon.
            auto dotRed = [](int r, int g, int b) { return r > 120 && g < 100 && b < 100; };
            EXPECT_GT(map.Count(330, 370, 410, 440, dotRed), 5) << "the pulsing dot on the first section";
            EXPECT_LT(map.Count(250, 300, 490, 480, dotRed), 400) << "a dot, not a disc over the icon";

            GameProgram::Picture menu = Capture("ingamemenu");
            EXPECT_GT(menu.Count(250, 170, 470, 360, Parchment), 10000) << "the in-level menu";
            EXPECT_GT(menu.Count(290, 185, 425, 350, green), 3000) << "its three buttons";

            GameProgram::Picture question = Capture("exitquestion");
            EXPECT_GT(question.Count(240, 195, 480, 280, [](int r, int g, int b) { return r > 200 && g > 120 && g < 200 && b < 80; }),
                      300)
                << "EXIT GAME ? / ARE YOU SURE?";
        }();
    }
}
