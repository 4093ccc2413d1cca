// The sound manager: volume conversion, slots, the readers of each file
// form and the instance places.
#include <gtest/gtest.h>

#include <cstring>

#include "SoundFixtures.h"
#include "framework/sound/DSoundInstance.h"
#include "framework/sound/DSoundManager.h"
#include "framework/services/Common.h"

using namespace SoundFixtures;
using Vesk::DSoundManager;
using Vesk::SoundInstance;

namespace
{
class SoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioHost::SetManualOutput(true);
        mFolder = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Vesk::SetWritableDataFolder(mFolder + "data/");
        mManager = std::make_unique<DSoundManager>(FakeWindow(), false);
        ASSERT_TRUE(mManager->HasDevice());
    }

    std::vector<uint8_t> SlotBytes(unsigned int theSlot)
    {
        LPDIRECTSOUNDBUFFER buffer = mManager->SourceBuffer(theSlot);
        LPVOID data;
        DWORD bytes;
        if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)))
            return {};
        std::vector<uint8_t> copy(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + bytes);
        buffer->Unlock(data, bytes, nullptr, 0);
        return copy;
    }

    WAVEFORMATEX SlotFormat(unsigned int theSlot)
    {
        WAVEFORMATEX format = {};
        mManager->SourceBuffer(theSlot)->GetFormat(&format, sizeof(format), nullptr);
        return format;
    }

    std::string mFolder;
    std::unique_ptr<DSoundManager> mManager;
};

TEST(SoundVolume, ToDirectSoundVolume)
{
    struct Case
    {
        double mVolume;
        int mExpected;
    } cases[] = {{1.0, 0}, {0.5, -605}, {0.25, -1138}, {0.1, -1682}, {0.045, -1988}, {0.043, -10000}, {0.0, -10000}};
    for (const Case& c : cases)
        EXPECT_EQ(Vesk::ToDirectSoundVolume(c.mVolume), c.mExpected) << c.mVolume;
}

TEST_F(SoundManagerTest, WavReader)
{
    Bytes samples = Samples16({100, -200, 300, -400});
    Bytes scrambled = samples;
    for (uint8_t& b : scrambled)
        b ^= 0x33;
    Bytes xorChunk;
    PutTag(xorChunk, "xor ");
    PutU32(xorChunk, 1);
    xorChunk.push_back(0x33);
    Bytes unknownChunk;
    PutTag(unknownChunk, "LIST");
    PutU32(unknownChunk, 3);
    unknownChunk.insert(unknownChunk.end(), {1, 2, 3});

    Bytes pastEndChunk = FmtChunk(1, 1, 22050, 16);
    pastEndChunk[4] = 0xF0; // declared size 0x7FFFFFF0
    pastEndChunk[7] = 0x7F;
    pastEndChunk[5] = pastEndChunk[6] = 0xFF;
    struct Case
    {
        const char* mWhat;
        Bytes mFile;
        bool mLoads;
        Bytes mExpected;
    } cases[] = {
        {"plain", Wave({FmtChunk(1, 1, 22050, 16), DataChunk(samples, 8)}), true, samples},
        {"18-byte fmt", Wave({FmtChunk(1, 1, 22050, 16, 2), DataChunk(samples, 8)}), true, samples},
        {"unknown chunk skipped", Wave({unknownChunk, FmtChunk(1, 1, 22050, 16), DataChunk(samples, 8)}), true,
         samples},
        {"scrambled", Wave({FmtChunk(1, 1, 22050, 16), xorChunk, DataChunk(scrambled, 8)}), true, samples},
        {"no fmt: defaults", Wave({DataChunk(samples, 8)}), true, samples},
        {"ADPCM tag", Wave({FmtChunk(2, 1, 22050, 16), DataChunk(samples, 8)}), false, {}},
        {"65535 channels", Wave({FmtChunk(1, 0xFFFF, 22050, 0xFFFF), DataChunk(samples, 8)}), false, {}},
        {"no channels", Wave({FmtChunk(1, 0, 22050, 16), DataChunk(samples, 8)}), false, {}},
        {"three channels", Wave({FmtChunk(1, 3, 22050, 16), DataChunk(samples, 8)}), false, {}},
        {"12 bits", Wave({FmtChunk(1, 1, 22050, 12), DataChunk(samples, 8)}), false, {}},
        {"rate 0", Wave({FmtChunk(1, 1, 0, 16), DataChunk(samples, 8)}), false, {}},
        {"rate past the buffers' top", Wave({FmtChunk(1, 1, 100001, 16), DataChunk(samples, 8)}), false, {}},
        {"no data chunk", Wave({FmtChunk(1, 1, 22050, 16)}), false, {}},
        {"data past the end", Wave({FmtChunk(1, 1, 22050, 16), DataChunk(samples, 9)}), false, {}},
        {"data size near 4 GB", Wave({FmtChunk(1, 1, 22050, 16), DataChunk(samples, 0xFFFFFFF0)}), false, {}},
        {"chunk past the end", Wave({pastEndChunk}), false, {}},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, {}},
        {"cut in the header", Bytes{'R', 'I', 'F', 'F', 0, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        WriteFile(mFolder + "s.wav", c.mFile);
        EXPECT_EQ(mManager->LoadWavFile(7, mFolder + "s.wav"), c.mLoads) << c.mWhat;
        if (c.mLoads)
        {
            EXPECT_EQ(SlotBytes(7), c.mExpected) << c.mWhat;
            EXPECT_EQ(SlotFormat(7).nSamplesPerSec, 22050u) << c.mWhat;
            EXPECT_EQ(mManager->SoundDataSize(7), 8) << c.mWhat;
        }
        mManager->UnloadSound(7);
    }
    EXPECT_FALSE(mManager->LoadWavFile(7, mFolder + "missing.wav"));
}

TEST_F(SoundManagerTest, SunAudioReader)
{
    struct Case
    {
        const char* mWhat;
        Bytes mFile;
        bool mLoads;
        std::vector<int16_t> mSamples;
    } cases[] = {
        // the worked values, the sign bit and the range ends of the decoding table
        {"mu-law", SunAudio(1, 8000, 1, {0xFF, 0x80, 0x00, 0x7F, 0xF0, 0xEF, 0x90, 0x8F, 0x81, 0x01}, 10), true,
         {0, 1020, -1020, 0, 120, 128, 15744, 16256, 30592, -30592}},
        {"8-bit linear", SunAudio(2, 8000, 1, {0x10, 0xF0, 0x20, 0x30}, 4), true, {}},
        {"16-bit linear refused", SunAudio(3, 8000, 1, {0, 0}, 2), false, {}},
        {"data past the end", SunAudio(1, 8000, 1, {0xFF}, 2), false, {}},
        {"offset past the end", SunAudio(1, 8000, 1, {0xFF}, 1, 0x7FFFFFFF, false), false, {}},
        {"no channels", SunAudio(1, 8000, 0, {0xFF}, 1), false, {}},
        {"wrong magic", Bytes{'.', 's', 'n', 'x'}, false, {}},
    };
    for (const Case& c : cases)
    {
        WriteFile(mFolder + "s.au", c.mFile);
        EXPECT_EQ(mManager->LoadAuFile(3, mFolder + "s.au"), c.mLoads) << c.mWhat;
        if (c.mLoads && !c.mSamples.empty())
        {
            EXPECT_EQ(SlotBytes(3), Samples16(c.mSamples)) << c.mWhat;
        }
        mManager->UnloadSound(3);
    }
    WriteFile(mFolder + "s.au", SunAudio(2, 8000, 1, {0x10, 0xF0, 0x20, 0x30}, 4));
    ASSERT_TRUE(mManager->LoadAuFile(3, mFolder + "s.au"));
    EXPECT_EQ(SlotBytes(3), (Bytes{0x10, 0xF0, 0x20, 0x30}));
    EXPECT_EQ(SlotFormat(3).wBitsPerSample, 8);
}

TEST_F(SoundManagerTest, FindOrLoadSoundFillsTheHighestFreeSlot)
{
    WriteFile(mFolder + "a.wav", Wave({DataChunk(Samples16({1, 2}), 4)}));
    WriteFile(mFolder + "b.wav", Wave({DataChunk(Samples16({3, 4}), 4)}));
    EXPECT_EQ(mManager->FindOrLoadSound(mFolder + "a"), 255);
    EXPECT_EQ(mManager->FindOrLoadSound(mFolder + "b"), 254);
    EXPECT_EQ(mManager->FindOrLoadSound(mFolder + "a"), 255);
    EXPECT_EQ(mManager->FindOrLoadSound(mFolder + "missing"), -1);
    WriteFile(mFolder + "c.wav", Wave({DataChunk(Samples16({5, 6}), 4)}));
    EXPECT_EQ(mManager->FindOrLoadSound(mFolder + "c"), 253);
    EXPECT_EQ(mManager->CountLoadedSounds(), 3);
    EXPECT_EQ(mManager->FindFreeSoundId(), 0);
    EXPECT_FALSE(mManager->LoadSound(256, mFolder + "a"));
}

TEST(SoundManagerWithoutDevice, KeepsTheBookkeeping)
{
    DSoundManager manager(nullptr, false);
    EXPECT_FALSE(manager.HasDevice());
    EXPECT_TRUE(manager.LoadSound(12, "sounds\\nothing"));
    EXPECT_EQ(manager.FindOrLoadSound("sounds\\nothing"), 12);
    SoundInstance* instance = manager.NewSoundInstance(12);
    ASSERT_NE(instance, nullptr);
    instance->SetVolume(0.5);
    EXPECT_EQ(instance->GetVolume(), 0.5);
    EXPECT_FALSE(instance->Play(false, true));
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_TRUE(instance->IsFinished());
}

TEST_F(SoundManagerTest, InstancePlaces)
{
    WriteFile(mFolder + "a.wav", Wave({DataChunk(Samples16({1, 2, 3, 4}), 8)}));
    ASSERT_TRUE(mManager->LoadSound(0, mFolder + "a"));
    EXPECT_EQ(mManager->NewSoundInstance(256), nullptr);
    EXPECT_EQ(mManager->NewSoundInstance(1), nullptr) << "a slot without a sound";
    std::vector<SoundInstance*> playing;
    for (int i = 0; i < 32; ++i)
    {
        SoundInstance* instance = mManager->NewSoundInstance(0);
        ASSERT_NE(instance, nullptr) << i;
        instance->Play(true, true);
        playing.push_back(instance);
    }
    EXPECT_EQ(mManager->NewSoundInstance(0), nullptr) << "out of places: null, and the process goes on";
    playing[5]->Release();
    EXPECT_NE(mManager->NewSoundInstance(0), nullptr) << "a released place is reused at once";
}

TEST_F(SoundManagerTest, PlayedInstancesFinishAndAreReaped)
{
    WriteFile(mFolder + "a.wav", Wave({FmtChunk(1, 1, 44100, 16), DataChunk(Samples16({1, 2, 3, 4}), 8)}));
    ASSERT_TRUE(mManager->LoadSound(0, mFolder + "a"));
    SoundInstance* once = mManager->NewSoundInstance(0);
    SoundInstance* looping = mManager->NewSoundInstance(0);
    SoundInstance* kept = mManager->NewSoundInstance(0);
    ASSERT_TRUE(once->Play(false, true));
    ASSERT_TRUE(looping->Play(true, true));
    ASSERT_TRUE(kept->Play(false, false));
    EXPECT_TRUE(once->IsPlaying());
    EXPECT_FALSE(once->IsFinished());
    Render(100);
    EXPECT_TRUE(once->IsFinished());
    EXPECT_FALSE(looping->IsFinished()) << "a looping sound never finishes by itself";
    EXPECT_FALSE(kept->IsFinished()) << "without auto-release only its owner releases it";
    EXPECT_EQ(mManager->mPlayingSounds[0], once);
    mManager->mLastReapTick = GetTickCount() - 2000;
    SoundInstance* fresh = mManager->NewSoundInstance(0);
    int places = 0;
    for (SoundInstance* instance : mManager->mPlayingSounds)
        places += instance != nullptr ? 1 : 0;
    EXPECT_EQ(places, 3) << "the finished one was reaped";
    EXPECT_EQ(mManager->mPlayingSounds[0], fresh);
}

TEST_F(SoundManagerTest, StopAllInstancesKeepsAutoRelease)
{
    WriteFile(mFolder + "a.wav", Wave({DataChunk(Samples16({1, 2, 3, 4}), 8)}));
    ASSERT_TRUE(mManager->LoadSound(0, mFolder + "a"));
    SoundInstance* stoppedByAll = mManager->NewSoundInstance(0);
    SoundInstance* stoppedDirectly = mManager->NewSoundInstance(0);
    stoppedByAll->Play(true, true);
    stoppedDirectly->Play(true, true);
    stoppedDirectly->Stop();
    mManager->StopAllInstances();
    EXPECT_FALSE(stoppedByAll->IsPlaying());
    EXPECT_TRUE(stoppedByAll->IsFinished()) << "still auto-release, and no longer playing";
    EXPECT_FALSE(stoppedDirectly->IsFinished()) << "Stop cleared auto-release";
}

TEST_F(SoundManagerTest, InstanceVolumePanAndPitch)
{
    WriteFile(mFolder + "a44.wav", Wave({FmtChunk(1, 1, 44100, 16), DataChunk(Samples16({1, 2}), 4)}));
    WriteFile(mFolder + "a22.wav", Wave({FmtChunk(1, 1, 22050, 16), DataChunk(Samples16({1, 2}), 4)}));
    ASSERT_TRUE(mManager->LoadSound(0, mFolder + "a44"));
    ASSERT_TRUE(mManager->LoadSound(1, mFolder + "a22"));
    struct Case
    {
        unsigned int mSlot;
        double mSemitones;
        DWORD mFrequency;
    } cases[] = {{0, 1, 46722}, {0, -1, 41624}, {0, 60, 100000}, {0, -120, 100}, {1, 7, 33037}, {0, 0.5, 45392}};
    for (const Case& c : cases)
    {
        auto* instance = static_cast<Vesk::DSoundInstance*>(mManager->NewSoundInstance(c.mSlot));
        instance->ShiftPitch(3); // repeated calls start from the base frequency
        instance->ShiftPitch(c.mSemitones);
        DWORD frequency = 0;
        instance->Buffer()->GetFrequency(&frequency);
        EXPECT_EQ(frequency, c.mFrequency) << c.mSemitones;
        instance->Release();
    }

    mManager->SetSoundVolume(0, 0.5);
    mManager->SetSoundPan(0, 5000);
    auto* instance = static_cast<Vesk::DSoundInstance*>(mManager->NewSoundInstance(0));
    instance->SetVolume(0.5);
    LONG volume = 0, pan = 0;
    instance->Buffer()->GetVolume(&volume);
    EXPECT_EQ(volume, -1138);
    EXPECT_EQ(instance->GetVolume(), 0.5);
    instance->Buffer()->GetPan(&pan);
    EXPECT_EQ(pan, 5000);
    instance->SetPan(8000); // 13000 is passed on unclamped and refused
    instance->Buffer()->GetPan(&pan);
    EXPECT_EQ(pan, 5000);
    mManager->SetEffectsVolume(0.5);
    instance->Buffer()->GetVolume(&volume);
    EXPECT_EQ(volume, Vesk::ToDirectSoundVolume(0.125));
}

TEST_F(SoundManagerTest, AFailedDuplicateGivesNoInstanceAndTheProgramGoesOn)
{
    WriteFile(mFolder + "a.wav", Wave({FmtChunk(1, 1, 44100, 16), DataChunk(Samples16({1, 2}), 4)}));
    ASSERT_TRUE(mManager->LoadSound(0, mFolder + "a"));
    // the primary buffer refuses to be duplicated (DSERR_INVALIDCALL)
    mManager->mSourceBuffers[1] = mManager->mPrimaryBuffer;
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(mManager->NewSoundInstance(1), nullptr) << "try " << i << " takes no place";
    mManager->mSourceBuffers[1] = nullptr;
    SoundInstance* instance = mManager->NewSoundInstance(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->Play(false, true));
}
}
