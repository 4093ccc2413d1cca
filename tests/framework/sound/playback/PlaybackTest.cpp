// The sample program run headless with SDL's disk driver, measured with sox:
// the click, the music's fade-in, hold and fade-out, and the cached copy of
// the decoded click on the second run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/framework/sound/OggFixture.h"
#include "tests/framework/sound/SoundFixtures.h"

namespace
{
std::string RunCommand(const std::string& theCommand)
{
    std::string output;
    FILE* pipe = popen(theCommand.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char block[512];
    size_t read;
    while ((read = std::fread(block, 1, sizeof(block), pipe)) > 0)
        output.append(block, read);
    pclose(pipe);
    return output;
}

// A value of sox's "stat" report for a stretch of the captured mix.
double SoxStat(const std::string& theRaw, double theStart, double theLength, const std::string& theField)
{
    std::string report = RunCommand("sox -t raw -r 44100 -e signed -b 16 -c 2 '" + theRaw + "' -n trim " +
                             std::to_string(theStart) + " " + std::to_string(theLength) + " stat 2>&1");
    size_t at = report.find(theField);
    if (at == std::string::npos)
        return -1;
    return std::atof(report.c_str() + report.find(':', at) + 1);
}

class PlaybackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system("sox --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "sox is not installed (scripts/install-deps)";
        mFolder = SoundFixtures::ScratchFolder("playback");
        mkdir((mFolder + "sounds").c_str(), 0755);
        mkdir((mFolder + "music").c_str(), 0755);
        // a 50 ms click near full scale, and a steady tone for the music
        ASSERT_TRUE(SoundFixtures::WriteOggTone(mFolder + "sounds/click.ogg", 44100, 1, 2205, 1000, 0.9));
        ASSERT_TRUE(SoundFixtures::WriteOggTone(mFolder + "music/theme.ogg", 44100, 2, 44100 * 4, 440, 0.5));
    }

    std::string Demo(const std::string& theRaw)
    {
        return RunCommand("cd '" + mFolder + "' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + theRaw + "' '" +
                   QUOBBLE_BINARY_DIR + "/bin/sound-demo' 2>&1");
    }

    std::string mFolder;
};

TEST_F(PlaybackTest, ClickAndMusicEnvelope)
{
    std::string raw = mFolder + "first.raw";
    ASSERT_NE(Demo(raw).find("sound-demo: done"), std::string::npos);

    double length = SoxStat(raw, 0, 10, "Length (seconds)");
    EXPECT_NEAR(length, 2.8, 0.35);
    EXPECT_GT(SoxStat(raw, 0, 0.15, "Maximum amplitude"), 0.7) << "the click";
    EXPECT_LT(SoxStat(raw, 0.2, 0.25, "RMS     amplitude"), 0.01) << "silence before the music";
    double rising = SoxStat(raw, 0.7, 0.1, "RMS     amplitude");
    double held = SoxStat(raw, 1.2, 0.6, "RMS     amplitude");
    double falling = SoxStat(raw, 2.2, 0.1, "RMS     amplitude");
    std::printf("length %.3f s, RMS rising %.3f, held %.3f, falling %.3f\n", length, rising, held, falling);
    EXPECT_NEAR(held, 0.5 / std::sqrt(2.0), 0.04) << "full volume while held";
    EXPECT_GT(rising, 0.15 * held);
    EXPECT_LT(rising, 0.85 * held);
    EXPECT_GT(falling, 0.15 * held);
    EXPECT_LT(falling, 0.85 * held);
    EXPECT_LT(SoxStat(raw, 2.6, 0.15, "RMS     amplitude"), 0.01) << "stopped when faded out";
}

TEST_F(PlaybackTest, SecondRunReadsTheCachedWav)
{
    std::string cached = mFolder + "data/cached/sounds/click.wav";
    ASSERT_NE(Demo(mFolder + "first.raw").find("sound-demo: done"), std::string::npos);
    struct stat info;
    ASSERT_EQ(stat(cached.c_str(), &info), 0) << "the decoded click was kept";

    // the .ogg can no longer be decoded, but keeps its write time: the click
    // must come from the cached copy
    struct stat source;
    stat((mFolder + "sounds/click.ogg").c_str(), &source);
    SoundFixtures::WriteFile(mFolder + "sounds/click.ogg", {'b', 'a', 'd'});
    timespec times[2] = {source.st_atim, source.st_mtim};
    utimensat(AT_FDCWD, (mFolder + "sounds/click.ogg").c_str(), times, 0);

    std::string raw = mFolder + "second.raw";
    std::string output = Demo(raw);
    ASSERT_NE(output.find("sound-demo: done"), std::string::npos) << output;
    EXPECT_GT(SoxStat(raw, 0, 0.15, "Maximum amplitude"), 0.7);
}
}
