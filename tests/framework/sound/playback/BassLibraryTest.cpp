// The BASS back end over the real bass.dll, heard through the mixer's
// manual output: stream volumes, looping, positions and module orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/sound/BassMusicInterface.h"
#include "tests/framework/sound/SoundFixtures.h"

using namespace SoundFixtures;

namespace
{
// A 0.1 s mono square wave of +-theLevel at 44100 Hz.
Bytes SquareWave(int16_t theLevel)
{
    std::vector<int16_t> values(4410);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (i / 50) % 2 ? theLevel : static_cast<int16_t>(-theLevel);
    Bytes samples = Samples16(values);
    return Wave({FmtChunk(1, 1, 44100, 16), DataChunk(samples, static_cast<uint32_t>(samples.size()))});
}

// A ProTracker module with one pattern played from two orders.
Bytes TinyModule()
{
    Bytes file(1084, 0);
    std::memcpy(file.data(), "tiny", 4);
    uint8_t* sample = file.data() + 20;
    sample[22] = 0; // length in words, big-endian: 32 words
    sample[23] = 32;
    sample[25] = 64; // volume
    sample[28] = 0;  // repeat length 1 word
    sample[29] = 1;
    file[950] = 2; // song length
    file[951] = 127;
    file[952] = 0;
    file[953] = 0;
    std::memcpy(file.data() + 1080, "M.K.", 4);
    Bytes pattern(1024, 0);
    // row 0, channel 0: sample 1 at period 428
    pattern[0] = 0x01;
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    file.insert(file.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < 64; ++i)
        file.push_back(i % 16 < 8 ? 0x60 : 0xA0);
    return file;
}

double Peak(const std::vector<int16_t>& theOut)
{
    int peak = 0;
    for (int16_t value : theOut)
        peak = std::max(peak, std::abs(static_cast<int>(value)));
    return peak;
}

class BassLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioHost::SetManualOutput(true);
        mFolder = ScratchFolder("basslibrary");
        WriteFile(mFolder + "square.wav", SquareWave(16000));
        WriteFile(mFolder + "tiny.mod", TinyModule());
        mMusic = std::make_unique<Vesk::BassMusicInterface>(FakeWindow());
        mMusic->SetMusicLevel(1.0);
    }
    void TearDown() override { mMusic.reset(); }

    std::string mFolder;
    std::unique_ptr<Vesk::BassMusicInterface> mMusic;
};

TEST_F(BassLibraryTest, StreamVolumesMultiply)
{
    ASSERT_TRUE(Vesk::gBassInstance->mHasConfigApi) << "bass.dll presents the newer generation";
    ASSERT_TRUE(mMusic->LoadSong(1, mFolder + "SQUARE.WAV")); // the extension without regard to case
    mMusic->PlaySong(1, 0, true);
    EXPECT_TRUE(mMusic->IsSongPlaying(1));
    EXPECT_NEAR(Peak(Render(500)), 16000, 2);
    mMusic->SetSongLevel(1, 0.5);
    EXPECT_NEAR(Peak(Render(500)), 8000, 2);
    mMusic->SetMusicLevel(0.5);
    EXPECT_NEAR(Peak(Render(500)), 4000, 2);
    Render(44100);
    EXPECT_FALSE(mMusic->IsSongPlaying(1)) << "played once to its end";
}

TEST_F(BassLibraryTest, LoopingStreamKeepsPlayingAndPausesResume)
{
    ASSERT_TRUE(mMusic->LoadSong(1, mFolder + "square.wav"));
    mMusic->PlaySong(1, 0, false);
    Render(44100);
    EXPECT_TRUE(mMusic->IsSongPlaying(1));
    mMusic->PauseAllSongs();
    EXPECT_FALSE(mMusic->IsSongPlaying(1));
    EXPECT_EQ(Peak(Render(500)), 0);
    mMusic->ResumeAllSongs();
    EXPECT_GT(Peak(Render(500)), 15000);
}

TEST_F(BassLibraryTest, StreamOffsetsAndModuleOrders)
{
    ASSERT_TRUE(mMusic->LoadSong(1, mFolder + "square.wav"));
    DWORD stream = mMusic->mSongs[1].mStreamHandle;
    mMusic->PlaySong(1, 4000, true);
    EXPECT_EQ(Vesk::gBassInstance->mBASS_ChannelGetPosition(stream), 4000u);
    Render(100);
    mMusic->PlaySong(1, -1, true);
    EXPECT_GT(Vesk::gBassInstance->mBASS_ChannelGetPosition(stream), 4000u) << "-1 continues";
    mMusic->PlaySong(1, 0, true);
    EXPECT_EQ(Vesk::gBassInstance->mBASS_ChannelGetPosition(stream), 0u) << "0 restarts";

    ASSERT_TRUE(mMusic->LoadSong(2, mFolder + "tiny.mod"));
    DWORD module = mMusic->mSongs[2].mMusicHandle;
    ASSERT_NE(module, 0u);
    EXPECT_EQ(Vesk::gBassInstance->mBASS_MusicGetOrders(module), 2u);
    mMusic->PlaySong(2, 1, false);
    EXPECT_EQ(Vesk::gBassInstance->mBASS_MusicGetOrderPosition(module) & 0xFFFF, 1u);
    EXPECT_TRUE(mMusic->IsSongPlaying(2));
    EXPECT_GT(Peak(Render(2000)), 1000) << "the module's note";
}
}
