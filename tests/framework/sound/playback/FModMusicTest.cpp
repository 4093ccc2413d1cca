// The FMOD back end over the real fmod.dll, initialised by the sound
// manager as the application's FMOD switch would.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "framework/services/Common.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/FModMusicInterface.h"
#include "tests/framework/sound/OggFixture.h"
#include "tests/framework/sound/SoundFixtures.h"

namespace
{
class FModMusicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioHost::SetManualOutput(true);
        mFolder = SoundFixtures::ScratchFolder("fmod");
        ASSERT_EQ(chdir(mFolder.c_str()), 0);
        mkdir("music", 0755);
        Vesk::SetWritableDataFolder(mFolder + "data");
        mSounds = std::make_unique<Vesk::DSoundManager>(SoundFixtures::FakeWindow(), true);
        mMusic = std::make_unique<Vesk::FModMusicInterface>(SoundFixtures::FakeWindow());
    }
    void TearDown() override
    {
        mMusic.reset();
        mSounds.reset();
        ASSERT_EQ(chdir(QUOBBLE_BINARY_DIR), 0);
    }

    std::string mFolder;
    std::unique_ptr<Vesk::DSoundManager> mSounds;
    std::unique_ptr<Vesk::FModMusicInterface> mMusic;
};

TEST_F(FModMusicTest, SampleSongIsDecodedOnceAndPlays)
{
    ASSERT_TRUE(SoundFixtures::WriteOggTone("music/intro.ogg", 22050, 1, 4410, 440, 0.5));
    ASSERT_TRUE(mMusic->LoadSampleSongFile(1, "music\\intro", true));
    std::string cached = mFolder + "data/cached/intro.wav";
    SoundFixtures::Bytes copy = SoundFixtures::ReadFile(cached);
    ASSERT_EQ(copy.size(), 44u + 4410 * 2) << "a plain WAV copy of the decoded samples";

    // the copy is read from now on: an .ogg that no longer decodes is not missed
    SoundFixtures::WriteFile("music/intro.ogg", {'b', 'a', 'd'});
    ASSERT_TRUE(mMusic->LoadSampleSongFile(2, "music\\intro", false));

    mMusic->PlaySong(1, 0, false);
    EXPECT_TRUE(mMusic->IsSongPlaying(1));
    std::vector<int16_t> out = SoundFixtures::Render(2000);
    int16_t peak = 0;
    for (int16_t value : out)
        peak = std::max<int16_t>(peak, value);
    // full song volume is sent as 100 of the library's 255
    EXPECT_NEAR(peak, 0.5 * 32768 * 100 / 255, 400);
    mMusic->StopSong(1);
    EXPECT_FALSE(mMusic->IsSongPlaying(1));
}

TEST_F(FModMusicTest, JoiningDifferentRatesFails)
{
    ASSERT_TRUE(SoundFixtures::WriteOggTone("music/a.ogg", 22050, 1, 2205, 440, 0.5));
    ASSERT_TRUE(SoundFixtures::WriteOggTone("music/b.ogg", 44100, 1, 4410, 440, 0.5));
    ASSERT_TRUE(SoundFixtures::WriteOggTone("music/c.ogg", 22050, 1, 1000, 440, 0.5));
    EXPECT_FALSE(mMusic->LoadJoinedSampleSong(3, "music\\a", "music\\b", true));
    EXPECT_EQ(mMusic->mSongs.count(3), 0u);
    ASSERT_TRUE(mMusic->LoadJoinedSampleSong(4, "music\\a", "music\\c", true));
    EXPECT_EQ(Vesk::gFmodInstance->mFSOUND_Sample_GetLength(mMusic->mSongs[4].mSample), 2205u + 1000u);
}

TEST_F(FModMusicTest, FadesSendScaledVolumes)
{
    ASSERT_TRUE(SoundFixtures::WriteOggTone("music/a.ogg", 44100, 1, 44100, 440, 0.5));
    ASSERT_TRUE(mMusic->LoadSampleSongFile(1, "music\\a", true));
    mMusic->FadeInSong(1, -1, 0.25, false);
    EXPECT_TRUE(mMusic->IsSongPlaying(1));
    for (int step = 0; step < 5; ++step)
        mMusic->StepFades();
    EXPECT_EQ(mMusic->mSongs[1].mVolume, 1.0);
    EXPECT_EQ(mMusic->mSongs[1].mFadeSpeed, 0);
    mMusic->FadeOutSong(1, true, 0.5);
    for (int step = 0; step < 3; ++step)
        mMusic->StepFades();
    EXPECT_FALSE(mMusic->IsSongPlaying(1)) << "stopped when faded out";
}
}
