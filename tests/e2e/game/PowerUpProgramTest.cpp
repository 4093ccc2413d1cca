// The real program with a profile on level 4, driven through the input
// script's holds: at each hold the test reads the state log and appends
// what comes next. Play begins with the bonus coin on the field; the monkey
// is walked onto the coin's square and shoots along its row, the fill pays
// the power-up (its caption shows), a right and a left click use it, and a
// frame of it in action is captured.
#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "GameProgram.h"
#include "game/level/ProfileRecord.h"

namespace
{
// The window of ScreenMode 4 (the virtual area is 1920 x 1200).
const int kWindowWidth = 716;
const int kWindowHeight = 537;

class PowerUpProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        if (GameProgram::ScriptedRunsSkipped())
            GTEST_SKIP() << "scripted runs of the program are left out (QUOBBLE_SKIP_SCRIPTED_RUNS)";
        std::string pattern = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-powerup-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
        std::string userdata = mRoot + "/data/Kelvex Entertainment Inc/Quobble/userdata";
        for (const std::string& folder :
             {mRoot + "/config", mRoot + "/config/quobble", mRoot + "/data", mRoot + "/data/Kelvex Entertainment Inc",
              mRoot + "/data/Kelvex Entertainment Inc/Quobble", userdata, mRoot + "/run", mRoot + "/captures"})
            mkdir(folder.c_str(), 0700);
        std::ofstream(mRoot + "/config/quobble/registry.txt")
            << "quobble-registry 1\nK SOFTWARE\nK SOFTWARE\\Kelvex\nK SOFTWARE\\Kelvex\\Quobble\n"
               "V SOFTWARE\\Kelvex\\Quobble ScreenMode 4 00000000\n";
        // One profile, current, on level 4 (the coin's first level).
        std::string file(ProfileRecord::kFileSize, '\0');
        for (int i = 0; i < ProfileRecord::kCount; ++i)
        {
            ProfileRecord record;
            if (i == 0)
            {
                std::snprintf(record.mName, sizeof(record.mName), "Kiki");
                record.mCurrent = record.mInUse = 1;
                record.mLevel = 4;
                record.mTutorialDone = record.mHasCompletedLevel = 1;
            }
            record.Encode(reinterpret_cast<uint8_t*>(&file[i * ProfileRecord::kSize]));
        }
        std::ofstream(userdata + "/profiles.dat", std::ios::binary) << file;
        // Once the state log shows the idle menu (the loading thread's share
        // of the virtual clock varies), times count from there: Play, yes to
        // continuing, Play on the map; then a hold, so the lines the test
        // appends are read however soon the program took in the script.
        Append("0 wait 600000 widget=3 screen=doors:0\n"
               "1000 move 374 188\n1500 click left 374 188\n3500 move 281 288\n4000 click left 281 288\n"
               "7500 move 358 268\n8000 click left 358 268\n8500 hold\n");
        mProgram = std::thread([this] {
            std::string output;
            mExit = GameProgram::Run(mRoot, {},
                                     {"QUOBBLE_INPUT_SCRIPT=" + mRoot + "/script.txt",
                                      "QUOBBLE_STATE_LOG=" + mRoot + "/state.log",
                                      "QUOBBLE_CAPTURE=" + mRoot + "/captures"},
                                     output);
        });
    }

    void TearDown() override
    {
        if (mRoot.empty())
            return;
        WaitHeld(mNow);
        Append(std::to_string(mNow + 100) + " close\n");
        mProgram.join();
        EXPECT_EQ(mExit, 0) << GameProgram::ReadFile(mRoot + "/output.txt");
        if (getenv("QUOBBLE_KEEP_E2E") != nullptr)
            return;
        nftw(
            mRoot.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    void Append(const std::string& theLines) { std::ofstream(mRoot + "/script.txt", std::ios::app) << theLines; }

    // Appends the lines and a hold at theMs, and waits until the program
    // holds there; the state log then ends at that moment. The program reads
    // appended lines only while held, so it must hold at the last hold first.
    bool RunTo(int theMs, const std::string& theLines = "")
    {
        if (!WaitHeld(mNow))
            return false;
        mNow = theMs;
        Append(theLines + std::to_string(theMs) + " hold\n");
        if (!WaitHeld(theMs))
            return false;
        mLast = LastLine();
        return true;
    }

    // Waits for the program's note that it holds at theMs; false once its
    // state log has gained no line for a while (a slow run goes on).
    bool WaitHeld(int theMs) const
    {
        const std::string held = "input script: held at " + std::to_string(theMs) + "\n";
        GameProgram::StallWatch watch(mRoot + "/state.log", GameProgram::kStallSeconds);
        while (!watch.Stalled())
        {
            if (GameProgram::ReadFile(mRoot + "/output.txt").find(held) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The fields of the state log's last line.
    std::map<std::string, std::string> LastLine() const
    {
        std::string log = GameProgram::ReadFile(mRoot + "/state.log");
        size_t end = log.find_last_not_of('\n');
        size_t start = end == std::string::npos ? 0 : log.rfind('\n', end);
        std::istringstream words(log.substr(start == std::string::npos ? 0 : start + 1));
        std::map<std::string, std::string> fields;
        std::string word;
        while (words >> word)
        {
            size_t eq = word.find('=');
            if (eq != std::string::npos)
                fields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        return fields;
    }
    int Int(const std::string& theName) const
    {
        auto it = mLast.find(theName);
        return it == mLast.end() ? -9999 : std::atoi(it->second.c_str());
    }
    // The n-th number of a "name=a,b,c" or "name=a:b" field.
    int Part(const std::string& theName, int theIndex) const
    {
        auto it = mLast.find(theName);
        if (it == mLast.end())
            return -9999;
        std::string value = it->second;
        for (char& c : value)
            c = c == ',' || c == ':' ? ' ' : c;
        std::istringstream numbers(value);
        int n = -9999;
        for (int i = 0; i <= theIndex; ++i)
            if (!(numbers >> n))
                return -9999;
        return n;
    }

    // The pointer moves until the monkey aims at the square, a cell's worth
    // of window pixels a step; false when it never gets there.
    bool AimAt(int theColumn, int theRow)
    {
        const double cellX = 31.0 * kWindowWidth / 1920, cellY = 31.0 * kWindowHeight / 1200;
        for (int step = 0; step < 8; ++step)
        {
            if (Part("aim", 0) == theColumn && Part("aim", 1) == theRow)
                return true;
            if (Part("aim", 0) >= 0)
            {
                mX += (theColumn - Part("aim", 0)) * cellX;
                mY += (theRow - Part("aim", 1)) * cellY;
            }
            std::ostringstream moves;
            for (int t = mNow + 50; t <= mNow + 600; t += 50)
                moves << t << " move " << std::lround(mX) << " " << std::lround(mY) << "\n";
            if (!RunTo(mNow + 700, moves.str()))
                return false;
        }
        return Part("aim", 0) == theColumn && Part("aim", 1) == theRow;
    }

    std::string Click(int theAt, bool theRight) const
    {
        return std::to_string(theAt) + " click " + (theRight ? "right " : "left ") + std::to_string(std::lround(mX)) +
               " " + std::to_string(std::lround(mY)) + "\n";
    }

    std::string mRoot;
    std::thread mProgram;
    int mExit = -1;
    int mNow = 8500; // the hold the start-up script ends with
    double mX = 358, mY = 268;
    std::map<std::string, std::string> mLast;
};

// Pixels near the green of the power-up captions.
int CaptionGreen(const GameProgram::Picture& thePicture)
{
    int count = 0;
    for (int y = 0; y < thePicture.mHeight; ++y)
        for (int x = 0; x < thePicture.mWidth; ++x)
        {
            int r, g, b;
            thePicture.At(x, y, r, g, b);
            count += r < 90 && g > 200 && b < 110 ? 1 : 0;
        }
    return count;
}
} // namespace

TEST_F(PowerUpProgram, CoinPaysAPowerUpThatTheClicksUse)
{
    ASSERT_TRUE(RunTo(16000));
    for (int t = 17000; Int("level") != 2 && t < 36000; t += 1000)
        ASSERT_TRUE(RunTo(t));
    ASSERT_EQ(Int("level"), 2) << "play has begun";
    EXPECT_EQ(Int("profile_level"), 4);
    const int column = Part("coin", 0), row = Part("coin", 1);
    ASSERT_GE(column, 0) << "the coin is on the field";

    // A shot beside the coin's square along each side of it in turn, till
    // a fill covers it (the fill takes the side without bugs).
    const int shots[4][3] = {{column, row + 1, 0}, {column, row - 1, 0}, {column + 1, row, 1}, {column - 1, row, 1}};
    for (const auto& shot : shots)
    {
        if (Part("bonus", 0) >= 0)
            break;
        if (!AimAt(shot[0], shot[1]))
            continue;
        if (Part("span", 0) != shot[2])
        {
            ASSERT_TRUE(RunTo(mNow + 300, Click(mNow + 100, true)));
        }
        if (Part("span", 0) != shot[2] || !AimAt(shot[0], shot[1]))
            continue;
        int lives = Int("lives");
        ASSERT_TRUE(RunTo(mNow + 2500, Click(mNow + 100, false)));
        if (Int("lives") < lives)
        {
            ASSERT_TRUE(RunTo(mNow + 3000)); // the monkey comes back
        }
    }
    const int type = Part("bonus", 0);
    ASSERT_GE(type, 0) << "the fill over the coin's square paid a power-up";
    EXPECT_NE(type, 13);
    EXPECT_EQ(Part("coin", 0), -1) << "collected";

    // Its caption shows; a right and a left click use it.
    ASSERT_TRUE(RunTo(mNow + 300, std::to_string(mNow + 100) + " capture delivered\n"));
    int bugs = Int("bugs");
    ASSERT_TRUE(RunTo(mNow + 1000, Click(mNow + 100, true) + Click(mNow + 600, false) + std::to_string(mNow + 900) +
                                       " capture inuse\n"));
    bool inUse = Part("bonus", 0) == type;
    ASSERT_TRUE(RunTo(mNow + 4000));
    GameProgram::Picture delivered, used;
    ASSERT_TRUE(delivered.Read(mRoot + "/captures/capture-delivered.png"));
    ASSERT_TRUE(used.Read(mRoot + "/captures/capture-inuse.png"));
    EXPECT_GT(CaptionGreen(delivered), 300) << "the caption of power-up " << type;
    EXPECT_TRUE(inUse || Int("bugs") < bugs) << "power-up " << type << " in use after the clicks";
}
