// The real program on a real X display of 1280 x 800 (an Xvfb server of the
// test's own) with real X pointer input (xdotool), windowed and full screen,
// letterboxed and at the display's size: the game's arrow is drawn where the
// pointer is (read from captured frames) at nine points of a window, the
// menu and a level's menu; the monkey hangs at the pointer at the field's
// four edges; after a rope shot the pointer is where it was; quick real
// clicks (press and release between two updates) act once on a menu button,
// on a button right after a move, on the intro and on the field; a name
// typed as one input event or as keys 10 ms apart is saved whole; a window
// destroyed under the game closes it cleanly.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/game/HeldScript.h"

extern char** environ;

namespace
{
using GameProgram::HeldScript;
using GameProgram::Picture;
using GameProgram::StateLine;

const int kScreenWidth = 1280, kScreenHeight = 800;

bool OnPath(const char* theProgram)
{
    std::string command = std::string("command -v ") + theProgram + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// An X server of our own on a free display number, ended with the test.
class XServer
{
public:
    ~XServer()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int spawned = posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0)
        {
            mPid = -1;
            close(fds[0]);
            return false;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd wait = {fds[0], POLLIN, 0};
        char c;
        while (poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        mDisplay = ":" + number;
        return !number.empty();
    }
    // xdotool on this display; its output.
    std::string Tool(const std::string& theArguments) const
    {
        std::string command = "DISPLAY=" + mDisplay + " xdotool " + theArguments + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r"))
        {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        return output;
    }
    void MoveTo(int theX, int theY) const { Tool("mousemove " + std::to_string(theX) + " " + std::to_string(theY)); }
    void Click() const { Tool("click 1"); }
    // The pointer's place on the screen.
    bool Pointer(int& theX, int& theY) const
    {
        std::string shell = Tool("getmouselocation --shell");
        return std::sscanf(shell.c_str(), "X=%d\nY=%d", &theX, &theY) == 2;
    }
    const std::string& Display() const { return mDisplay; }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

struct Mode
{
    const char* mName;
    bool mFullScreen;
    bool mDesktopLayout; // the layout follows the display; else 800 x 600
    bool mTypedAtOnce;   // the name as one input event; else keys 10 ms apart
    const char* mName2;  // the name it saves
};

const Mode kModes[] = {
    {"windowed", false, false, false, "bob"},
    {"letterboxed", true, false, true, "Bob"},
    {"fullscreen", true, true, true, "Bob"},
};

class RealDisplay : public testing::TestWithParam<Mode>
{
protected:
    void SetUp() override
    {
        if (GameProgram::ScriptedRunsSkipped())
            GTEST_SKIP() << "scripted runs of the program are left out (QUOBBLE_SKIP_SCRIPTED_RUNS)";
        // Under the sanitizers these runs would go through no code of ours
        // that the headless runs there leave out, only the X server's side.
        if (GameProgram::kSanitized)
            GTEST_SKIP() << "the real display is checked in the normal build";
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps)";
        ASSERT_TRUE(mX.Start()) << "no X server";
        mRoot = GameProgram::MakeRoot(std::string("quobble-realdisplay-") + GetParam().mName);
        std::ofstream(mRoot + "/config/quobble/registry.txt")
            << "quobble-registry 1\nK SOFTWARE\nK SOFTWARE\\Kelvex\nK SOFTWARE\\Kelvex\\Quobble\n"
               "V SOFTWARE\\Kelvex\\Quobble ScreenMode 4 "
            << (GetParam().mFullScreen ? "01000000" : "00000000") << "\n"
            << (GetParam().mDesktopLayout ? "" : "V SOFTWARE\\Kelvex\\Quobble Is3D 4 00000000\n");
    }
    void TearDown() override
    {
        if (!mRoot.empty() && getenv("QUOBBLE_KEEP_E2E") == nullptr)
            GameProgram::RemoveRoot(mRoot);
    }

    // The game window's place on the screen and its size (the frames are
    // captured at that size).
    bool FindWindow()
    {
        std::string id = mX.Tool("search --name Quobble");
        std::istringstream ids(id);
        std::string first;
        if (!(ids >> first))
            return false;
        std::string shell = mX.Tool("getwindowgeometry --shell " + first);
        std::istringstream lines(shell);
        std::string line;
        while (std::getline(lines, line))
            std::sscanf(line.c_str(), "X=%d", &mLeft), std::sscanf(line.c_str(), "Y=%d", &mTop),
                std::sscanf(line.c_str(), "WIDTH=%d", &mWidth), std::sscanf(line.c_str(), "HEIGHT=%d", &mHeight);
        return mWidth > 0 && mHeight > 0;
    }
    // The game's frame inside the window: its size and where it shows,
    // aspect kept, centred.
    void FrameSize(int& theWidth, int& theHeight) const
    {
        const Mode& mode = GetParam();
        theWidth = mode.mDesktopLayout ? (mode.mFullScreen ? kScreenWidth : (int)(kScreenWidth * (double)0.7f)) : 800;
        theHeight = mode.mDesktopLayout ? (mode.mFullScreen ? kScreenHeight : (int)(kScreenHeight * (double)0.7f)) : 600;
    }
    // The window pixel that shows a point of the 1920 x 1200 virtual area.
    void WindowOfVirtual(float theX, float theY, int& theWX, int& theWY) const
    {
        int fw, fh;
        FrameSize(fw, fh);
        double scale = std::min((double)mWidth / fw, (double)mHeight / fh);
        double left = (mWidth - fw * scale) / 2, top = (mHeight - fh * scale) / 2;
        theWX = (int)std::lround(left + (theX + 960) * fw / 1920 * scale);
        theWY = (int)std::lround(top + (theY + 600) * fh / 1200 * scale);
    }
    // The pointer's point in the virtual area, for a window pixel.
    void VirtualOfWindow(int theWX, int theWY, float& theX, float& theY) const
    {
        int fw, fh;
        FrameSize(fw, fh);
        double scale = std::min((double)mWidth / fw, (double)mHeight / fh);
        double left = (mWidth - fw * scale) / 2, top = (mHeight - fh * scale) / 2;
        theX = (float)((theWX - left) / scale * 1920 / fw - 960);
        theY = (float)((theWY - top) / scale * 1200 / fh - 600);
    }
    void MoveToWindow(int theX, int theY) { mX.MoveTo(mLeft + theX, mTop + theY); }
    void MoveToVirtual(float theX, float theY)
    {
        int x, y;
        WindowOfVirtual(theX, theY, x, y);
        MoveToWindow(x, y);
    }
    // As a hand arrives: the last of its moves a few pixels from the target
    // (the monkey hangs at the average of the last two pointer positions;
    // a scaled frame takes more than one window pixel per pixel of its own).
    bool ArriveAtVirtual(HeldScript& s, float theX, float theY)
    {
        int x, y;
        WindowOfVirtual(theX, theY, x, y);
        MoveToWindow(x + 3, y);
        if (!s.Step(30))
            return false;
        MoveToWindow(x, y);
        return s.Step(30);
    }
    bool Capture(HeldScript& s, const std::string& theName) { return s.Step(40, {{0, "capture " + theName}}); }
    Picture Read(const std::string& theName)
    {
        Picture picture;
        EXPECT_TRUE(picture.Read(mRoot + "/captures/capture-" + theName + ".png")) << theName;
        return picture;
    }

    // The arrow's tip in a captured frame near a window point: the top-left
    // corner of its yellow-to-orange face where the frame differs from one
    // with the pointer far away. The scenery moves meanwhile (the lit rays
    // pass over yellow huts), so a face pixel must also be the same in a
    // second frame with the pointer back at the point: the arrow stays put
    // where the scenery does not.
    bool ArrowTip(const Picture& theAt, const Picture& theAway, const Picture& theAgain, int theX, int theY,
                  int& theTipX, int& theTipY)
    {
        theTipX = theTipY = 1 << 30;
        const int left = std::max(0, theX - 40), top = std::max(0, theY - 40);
        const int right = std::min(theAt.mWidth, theX + 60), bottom = std::min(theAt.mHeight, theY + 60);
        const int width = right - left, height = bottom - top;
        if (width <= 0 || height <= 0)
            return false;
        std::vector<char> face((size_t)width * height, 0);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
            {
                int r, g, b, r2, g2, b2, r3, g3, b3;
                theAt.At(x, y, r, g, b);
                theAway.At(x, y, r2, g2, b2);
                theAgain.At(x, y, r3, g3, b3);
                bool yellow = r >= 200 && g >= 130 && b <= 150 && r - b >= 90;
                face[(size_t)(y - top) * width + (x - left)] =
                    yellow && std::abs(r - r2) + std::abs(g - g2) + std::abs(b - b2) >= 90 &&
                    std::abs(r - r3) + std::abs(g - g3) + std::abs(b - b3) <= 24;
            }
        // The arrow's face is the largest touching patch; a stray pixel of
        // the moving scenery is not part of it.
        int best = 0;
        std::vector<int> stack;
        for (size_t start = 0; start < face.size(); ++start)
        {
            if (face[start] != 1)
                continue;
            int count = 0, tipX = 1 << 30, tipY = 1 << 30;
            face[start] = 2;
            stack.assign(1, (int)start);
            while (!stack.empty())
            {
                int at = stack.back();
                stack.pop_back();
                int x = at % width, y = at / width;
                ++count;
                tipX = std::min(tipX, x + left);
                tipY = std::min(tipY, y + top);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        char& next = face[(size_t)ny * width + nx];
                        if (next == 1)
                        {
                            next = 2;
                            stack.push_back(ny * width + nx);
                        }
                    }
            }
            if (count > best)
            {
                best = count;
                theTipX = tipX;
                theTipY = tipY;
            }
        }
        return best >= 12;
    }

    // Nine points of the window spread over the frame; the arrow must be
    // drawn at each.
    void CheckArrow(HeldScript& s, const std::string& theScreen)
    {
        int fw, fh;
        FrameSize(fw, fh);
        // Corners, edges and inside; off the title sign, which swings.
        const float columns[3] = {0.06f, 0.3f, 0.94f}, rows[3] = {0.06f, 0.5f, 0.94f};
        for (int i = 0; i < 9; ++i)
        {
            float vx = -960 + 1920 * (i == 1 ? 0.17f : columns[i % 3]), vy = -600 + 1200 * rows[i / 3];
            int x, y;
            WindowOfVirtual(vx, vy, x, y);
            int awayX = x < mWidth / 2 ? x + mWidth / 2 : x - mWidth / 2;
            int awayY = y < mHeight / 2 ? y + mHeight / 3 : y - mHeight / 3;
            std::string name = theScreen + "-" + std::to_string(i);
            MoveToWindow(x, y);
            ASSERT_TRUE(s.Step(40));
            ASSERT_TRUE(Capture(s, name + "-at"));
            MoveToWindow(awayX, awayY);
            ASSERT_TRUE(s.Step(40));
            ASSERT_TRUE(Capture(s, name + "-away"));
            MoveToWindow(x, y);
            ASSERT_TRUE(s.Step(40));
            ASSERT_TRUE(Capture(s, name + "-again"));
            int tipX, tipY;
            bool found = ArrowTip(Read(name + "-at"), Read(name + "-away"), Read(name + "-again"), x, y, tipX, tipY);
            EXPECT_TRUE(found) << name << ": no arrow near the pointer at " << x << "," << y;
            if (found)
            {
                // The face begins a few pixels inside the outlined tip, more
                // where the frame is scaled up.
                EXPECT_TRUE(tipX >= x - 2 && tipX <= x + 8 && tipY >= y - 2 && tipY <= y + 10)
                    << name << " pointer " << x << "," << y << " arrow " << tipX << "," << tipY;
            }
        }
    }

    // A real click on a point of the virtual area, made while the program
    // holds: its press and release reach the game between two updates.
    bool QuickClickAt(HeldScript& s, float theX, float theY, bool theMoveFirst = true)
    {
        if (theMoveFirst)
        {
            MoveToVirtual(theX, theY);
            if (!s.Step(100))
                return false;
        }
        else
            MoveToVirtual(theX, theY);
        mX.Click();
        return s.Step(20);
    }

    XServer mX;
    std::string mRoot;
    int mLeft = 0, mTop = 0, mWidth = 0, mHeight = 0;
};
} // namespace

TEST_P(RealDisplay, PointerArrowClicksAndTyping)
{
    const Mode& mode = GetParam();
    HeldScript s(mRoot);
    ASSERT_TRUE(s.Start({}, {"DISPLAY=" + mX.Display(), "SDL_VIDEODRIVER=x11", "QUOBBLE_CAPTURE=" + mRoot + "/captures"},
                        "state.log"));
    // Fresh user data: the new-player window opens by itself over the menu.
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("widget") == 3 && l.Int("menu") == 8; }, 100, 120000));
    ASSERT_TRUE(s.Step(2500));
    ASSERT_TRUE(FindWindow());
    EXPECT_EQ(mode.mFullScreen, mWidth == kScreenWidth && mHeight == kScreenHeight) << mWidth << "x" << mHeight;
    CheckArrow(s, "newplayer");

    // The name, typed as one input event or as keys 10 ms apart, then Enter.
    if (mode.mTypedAtOnce)
        ASSERT_TRUE(s.Step(300, {{0, "text Bob"}}));
    else
        ASSERT_TRUE(s.Step(300, {{0, "key b"}, {10, "key o"}, {20, "key b"}}));
    ASSERT_TRUE(Capture(s, "name"));
    ASSERT_TRUE(s.Step(1500, {{0, "key Return"}}));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("menu") == 0 && l.Has("profile"); }, 100, 10000));
    std::string profiles = GameProgram::ReadFile(mRoot + "/data/Kelvex Entertainment Inc/Quobble/userdata/profiles.dat");
    EXPECT_NE(profiles.rfind(std::string(mode.mName2) + std::string(1, '\0'), 0), std::string::npos) << "the name saved whole";

    ASSERT_TRUE(s.Step(1500));
    CheckArrow(s, "menu");

    // OPTIONS by a quick click; then a move onto CANCEL and a quick click
    // before the next update: it goes to CANCEL.
    ASSERT_TRUE(QuickClickAt(s, 43, -46));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("menu") == 5; }, 100, 5000)) << "OPTIONS took it";
    ASSERT_TRUE(s.Step(1500));
    CheckArrow(s, "options");
    ASSERT_TRUE(QuickClickAt(s, 247, 222, false));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("menu") == 0; }, 100, 5000)) << "CANCEL took it";

    // PLAY, the map's play, then the story intro skipped by a quick click.
    ASSERT_TRUE(s.Step(1000));
    ASSERT_TRUE(QuickClickAt(s, 43, -180));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("menu") == 4; }, 100, 5000));
    ASSERT_TRUE(s.Step(1500));
    ASSERT_TRUE(QuickClickAt(s, 0, -1));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("widget") == 5 && l.Has("level"); }, 100, 10000));
    ASSERT_TRUE(s.Step(2500));
    ASSERT_TRUE(QuickClickAt(s, 0, 0));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("intro") == 3; }, 100, 5000)) << "the intro took it";
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("level") == 2; }, 100, 20000));
    ASSERT_TRUE(s.Step(1000));

    // The monkey hangs at the pointer at the field's four edges.
    const float edges[4][2] = {{-844, 0}, {365, 0}, {-240, -480}, {-240, 481}};
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(ArriveAtVirtual(s, edges[i][0], edges[i][1]));
        ASSERT_TRUE(s.Step(300));
        int px, py;
        ASSERT_TRUE(mX.Pointer(px, py));
        float vx, vy;
        VirtualOfWindow(px - mLeft, py - mTop, vx, vy);
        std::vector<int> at = s.State().Ints("at");
        ASSERT_EQ(at.size(), 2u);
        // half a pixel of the average, and the truncation of the log
        EXPECT_NEAR(at[0], vx, 4) << "edge " << i;
        EXPECT_NEAR(at[1], vy, 4) << "edge " << i;
        ASSERT_TRUE(Capture(s, "edge-" + std::to_string(i)));
    }

    // A rope shot by a quick click on the field: one shot, and the pointer
    // stays where it was while the rope flies (the game moves it to the
    // monkey every frame).
    ASSERT_TRUE(ArriveAtVirtual(s, -844 + 31.0f * 20 + 2, -480 + 31.0f * 15 - 24 + 2));
    ASSERT_TRUE(s.Step(500));
    int beforeX, beforeY;
    ASSERT_TRUE(mX.Pointer(beforeX, beforeY));
    mX.Click();
    ASSERT_TRUE(s.Step(20));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("rope") != 0; }, 20, 2000)) << "the field took it";
    ASSERT_TRUE(Capture(s, "rope"));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("rope") != 1 && l.Int("rope") != 4; }, 20, 8000));
    int afterX, afterY;
    ASSERT_TRUE(mX.Pointer(afterX, afterY));
    // While the arrows fly the monkey, and the pointer with it, is held at
    // the lattice point it aimed at, a few units from where the pointer was.
    EXPECT_NEAR(afterX, beforeX, 3);
    EXPECT_NEAR(afterY, beforeY, 3);
    int shots = 0, rope = 0;
    for (const StateLine& line : GameProgram::ReadStateLog(mRoot + "/state.log"))
    {
        shots += line.Int("rope") == 1 && rope != 1;
        rope = line.Int("rope");
    }
    EXPECT_EQ(shots, 1) << "one click, one rope";

    // The in-level menu by a quick click on its button; the arrow over it.
    ASSERT_TRUE(s.Step(1500));
    ASSERT_TRUE(QuickClickAt(s, -901, -564));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("ingame") == 1; }, 100, 5000)) << "the menu button";
    ASSERT_TRUE(s.Step(1500));
    CheckArrow(s, "ingame");

    std::string output;
    EXPECT_EQ(s.End("100 close\n", output), 0) << output;
}

// Another X client destroys the game's window under it (a window manager's
// destroy, `xdotool windowclose`): the game closes as by its close button,
// with the new player saved, instead of dying of the X errors its next
// frames bring.
TEST_P(RealDisplay, WindowDestroyedUnderTheGameClosesIt)
{
    HeldScript s(mRoot);
    ASSERT_TRUE(s.Start({}, {"DISPLAY=" + mX.Display(), "SDL_VIDEODRIVER=x11"}, "state.log"));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("widget") == 3 && l.Int("menu") == 8; }, 100, 120000));
    ASSERT_TRUE(s.Step(1500, {{0, "text Kim"}, {300, "key Return"}}));
    ASSERT_TRUE(s.WaitFor([](const StateLine& l) { return l.Int("menu") == 0 && l.Has("profile"); }, 100, 10000));
    ASSERT_TRUE(FindWindow());
    std::string id = mX.Tool("search --name Quobble");
    mX.Tool("windowclose " + id.substr(0, id.find('\n')));
    const int destroyedAt = s.State().Int("update");
    // The close at the end only ends a run that failed to notice.
    std::string output;
    EXPECT_EQ(s.End("100 move 10 10\n60000 close\n", output), 0) << output;
    EXPECT_EQ(output.find("X Error"), std::string::npos) << output;
    std::vector<StateLine> log = GameProgram::ReadStateLog(mRoot + "/state.log");
    ASSERT_FALSE(log.empty());
    EXPECT_LT(log.back().Int("update"), destroyedAt + 1000) << "closed when the window went, not by the script";
    std::string profiles = GameProgram::ReadFile(mRoot + "/data/Kelvex Entertainment Inc/Quobble/userdata/profiles.dat");
    EXPECT_NE(profiles.find(std::string("Kim") + std::string(1, '\0')), std::string::npos) << "the player saved";
}

INSTANTIATE_TEST_SUITE_P(Modes, RealDisplay, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<Mode>& info) { return std::string(info.param.mName); });
