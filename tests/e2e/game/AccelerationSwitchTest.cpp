// The real program turns drawing acceleration on and off again in a level
// through the in-level menu's options: the squares filled before the
// switches still show their fill afterwards, in the 3D frames and in the
// 800 x 600 software frames that follow.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "GameProgram.h"
#include "game/level/ProfileRecord.h"

namespace
{
using GameProgram::Picture;

// A player on level 3, the tutorial done.
std::string ProfileFile()
{
    ProfileRecord records[ProfileRecord::kCount];
    ProfileRecord& player = records[0];
    std::snprintf(player.mName, sizeof(player.mName), "Kiki");
    player.mCurrent = 1;
    player.mInUse = 1;
    player.mLevel = 3;
    player.mLives = 6;
    player.mSkill = 2;
    player.mTutorialDone = 1;
    player.mHasCompletedLevel = 1;
    std::string file(ProfileRecord::kFileSize, '\0');
    for (int i = 0; i < ProfileRecord::kCount; ++i)
        records[i].Encode((uint8_t*)&file[i * ProfileRecord::kSize]);
    return file;
}

// Window pixels of a point on the 716 x 537 window the run starts in,
// scaled to a window theScale times as large.
std::pair<int, int> Scaled(std::pair<int, int> thePixel, double theScale)
{
    return {(int)std::lround(thePixel.first * theScale), (int)std::lround(thePixel.second * theScale)};
}

// The pointer over lattice point (c, r) of the field on the 716 x 537 window.
std::pair<int, int> FieldPixel(int theCol, int theRow)
{
    double x = -844 + 31.0 * theCol, y = -504 + 31.0 * theRow;
    return {(int)std::lround((x + 960) * 716 / 1920 - 0.5), (int)std::lround((y + 600) * 537 / 1200)};
}

std::string Script()
{
    std::ostringstream s;
    auto click = [&s](int theMs, std::pair<int, int> thePixel)
    {
        s << theMs - 100 << " move " << thePixel.first + 1 << " " << thePixel.second << "\n"
          << theMs - 80 << " move " << thePixel.first << " " << thePixel.second << "\n"
          << theMs << " click left " << thePixel.first << " " << thePixel.second << "\n";
    };
    // The in-level menu's options, the acceleration box and OK, which
    // return to the in-level menu on the window the switch leaves.
    auto toggle = [&](double theScale, const char* theName)
    {
        click(3600, Scaled({358, 268}, theScale));
        s << "0 wait 20000 ingame=2\n";
        click(1300, Scaled({416, 237}, theScale));
        click(2000, Scaled({265, 367}, theScale));
        s << "0 wait 60000 widget=5 level=2 ingame=1\n3000 capture " << theName << "\n";
    };
    s << "0 wait 300000 widget=3 screen=doors:0\n";
    click(1100, {374, 188});
    click(2500, {279, 287});
    click(5500, {358, 268});
    s << "0 wait 60000 widget=5 level=2 intro=3\n1000 capture field\n";
    click(1800, FieldPixel(20, 15));
    s << "1200 wait 30000 monkey=2 shot=0 waves=0\n1500 capture filled\n";
    // On keeps the desktop layout; off goes to the 800 x 600 window. Each
    // line's time counts from the last wait.
    click(2000, {22, 16});
    s << "0 wait 20000 ingame=1\n2000 capture menu\n";
    toggle(1, "on");
    toggle(1, "off");
    s << "3100 close\n";
    return s.str();
}

// Mean colour over the top and bottom of the field's right section
// (virtual -120..290 by -350..-265 and 255..345), which the rope's fill
// covers and the in-level menu leaves free.
void MeanOfSection(const Picture& thePicture, double theMean[3])
{
    double sum[3] = {};
    int n = 0;
    for (int top : {-350, 255})
        for (int y = top; y < top + 90; y += 3)
            for (int x = -120; x < 290; x += 3, ++n)
            {
                int r, g, b;
                thePicture.AtVirtual((float)x, (float)y, r, g, b);
                sum[0] += r, sum[1] += g, sum[2] += b;
            }
    for (int i = 0; i < 3; ++i)
        theMean[i] = sum[i] / n;
}

double Distance(const double a[3], const double b[3])
{
    return (std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2])) / 3;
}

class AccelerationSwitch : public GameProgram::ScriptedRunTest
{
protected:
    // The 3D device and the switch's release and restore are checked under
    // the sanitizers by the device's own tests; the whole program with
    // acceleration on takes minutes there.
    void SetUp() override
    {
        if (GameProgram::kSanitized)
            GTEST_SKIP() << "the switch in the whole program is checked in the normal build";
        ScriptedRunTest::SetUp();
    }
};

TEST_F(AccelerationSwitch, FillsShowAfterTurningItOnAndOff)
{
    std::string root = GameProgram::MakeRoot("quobble-acceleration");
    std::string data = root + "/data", userData = data + "/Kelvex Entertainment Inc/Quobble/userdata";
    for (const std::string& folder :
         {data + "/Kelvex Entertainment Inc", data + "/Kelvex Entertainment Inc/Quobble", userData})
        mkdir(folder.c_str(), 0700);
    std::ofstream(userData + "/profiles.dat", std::ios::binary) << ProfileFile();
    std::ofstream(root + "/script.txt") << Script();
    std::string output;
    int exit = GameProgram::Run(root, {},
                                {"QUOBBLE_INPUT_SCRIPT=" + root + "/script.txt",
                                 "QUOBBLE_STATE_LOG=" + root + "/state.log",
                                 "QUOBBLE_CAPTURE=" + root + "/captures"},
                                output);
    EXPECT_EQ(exit, 0) << output;
    Picture frames[4];
    double means[4][3];
    const char* names[4] = {"field", "filled", "on", "off"};
    for (int i = 0; i < 4; ++i)
    {
        std::string path = root + "/captures/capture-" + names[i] + ".png";
        ASSERT_TRUE(frames[i].Read(path)) << path << "\n" << output;
        MeanOfSection(frames[i], means[i]);
    }
    EXPECT_EQ(frames[2].mWidth, 716) << "acceleration on keeps the window";
    EXPECT_EQ(frames[3].mWidth, 800) << "acceleration off is the 800 x 600 window";
    ASSERT_GT(Distance(means[0], means[1]), 10) << "the rope filled the right section";
    EXPECT_LT(Distance(means[1], means[2]), 4) << "the fill shows with acceleration on";
    EXPECT_LT(Distance(means[1], means[3]), 4) << "the fill shows after acceleration is off again";
    if (getenv("QUOBBLE_KEEP_E2E") == nullptr && !HasFailure())
        GameProgram::RemoveRoot(root);
}
} // namespace
