// The DirectSound stand-in and the mixer beneath it, heard through the
// mixer's manual output.
#include <dsound.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SoundFixtures.h"

using namespace SoundFixtures;

namespace
{
class DirectSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioHost::SetManualOutput(true);
        AudioHost::SetMasterGain(1.0);
        ASSERT_EQ(DirectSoundCreate(nullptr, &mDevice, nullptr), DS_OK);
        ASSERT_EQ(mDevice->SetCooperativeLevel(FakeWindow(), DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override { mDevice->Release(); }

    // A mono 16-bit buffer at theRate holding theValues.
    LPDIRECTSOUNDBUFFER MakeBuffer(const std::vector<int16_t>& theValues, DWORD theRate = 44100)
    {
        WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, theRate, theRate * 2, 2, 16, 0};
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), 0x80EA, static_cast<DWORD>(theValues.size() * 2), 0, &format};
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        LPVOID data;
        DWORD bytes;
        EXPECT_EQ(buffer->Lock(0, desc.dwBufferBytes, &data, &bytes, nullptr, nullptr, 0), DS_OK);
        std::memcpy(data, theValues.data(), bytes);
        EXPECT_EQ(buffer->Unlock(data, bytes, nullptr, 0), DS_OK);
        return buffer;
    }

    LPDIRECTSOUND mDevice = nullptr;
};

TEST_F(DirectSoundTest, OutOfRangeValuesAreRefusedAndTheOldValueKept)
{
    LPDIRECTSOUNDBUFFER buffer = MakeBuffer({0, 0, 0, 0});
    ASSERT_EQ(buffer->SetVolume(-500), DS_OK);
    ASSERT_EQ(buffer->SetPan(5000), DS_OK);
    ASSERT_EQ(buffer->SetFrequency(22050), DS_OK);
    struct Case
    {
        const char* mWhat;
        HRESULT mResult;
    } cases[] = {
        {"volume above 0", buffer->SetVolume(1)},       {"volume below -10000", buffer->SetVolume(-10001)},
        {"pan 13000", buffer->SetPan(13000)},           {"pan -10001", buffer->SetPan(-10001)},
        {"frequency 99", buffer->SetFrequency(99)},     {"frequency 100001", buffer->SetFrequency(100001)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mResult, DSERR_INVALIDPARAM) << c.mWhat;
    LONG volume, pan;
    DWORD frequency;
    buffer->GetVolume(&volume);
    buffer->GetPan(&pan);
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(volume, -500);
    EXPECT_EQ(pan, 5000);
    EXPECT_EQ(frequency, 22050u);
    buffer->Release();
}

TEST_F(DirectSoundTest, BadBuffersAreRefused)
{
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
    WAVEFORMATEX adpcm = {2, 1, 44100, 88200, 2, 16, 0};
    WAVEFORMATEX surround = {WAVE_FORMAT_PCM, 6, 44100, 529200, 12, 16, 0};
    struct Case
    {
        const char* mWhat;
        DSBUFFERDESC mDesc;
        HRESULT mResult;
    } cases[] = {
        {"no format", {sizeof(DSBUFFERDESC), 0xEA, 64, 0, nullptr}, DSERR_BADFORMAT},
        {"compressed", {sizeof(DSBUFFERDESC), 0xEA, 64, 0, &adpcm}, DSERR_BADFORMAT},
        {"six channels", {sizeof(DSBUFFERDESC), 0xEA, 64, 0, &surround}, DSERR_BADFORMAT},
        {"too small", {sizeof(DSBUFFERDESC), 0xEA, 2, 0, &format}, DSERR_INVALIDPARAM},
        {"descriptor size 0", {0, 0xEA, 64, 0, &format}, DSERR_INVALIDPARAM},
        {"primary with a size", {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 64, 0, nullptr}, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases)
    {
        LPDIRECTSOUNDBUFFER buffer = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
        EXPECT_EQ(mDevice->CreateSoundBuffer(&c.mDesc, &buffer, nullptr), c.mResult) << c.mWhat;
        EXPECT_EQ(buffer, nullptr) << c.mWhat;
    }
}

TEST_F(DirectSoundTest, DuplicatesShareSamplesButPlayOnTheirOwn)
{
    LPDIRECTSOUNDBUFFER original = MakeBuffer({1000, 2000, 3000, 4000});
    original->SetVolume(-700);
    LPDIRECTSOUNDBUFFER copy = nullptr;
    ASSERT_EQ(mDevice->DuplicateSoundBuffer(original, &copy), DS_OK);
    LONG volume;
    copy->GetVolume(&volume);
    EXPECT_EQ(volume, -700);
    copy->SetVolume(0);

    // a change of the original's samples is heard through the copy
    LPVOID data;
    DWORD bytes;
    ASSERT_EQ(original->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    static_cast<int16_t*>(data)[0] = 8000;
    original->Unlock(data, bytes, nullptr, 0);

    ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);
    std::vector<int16_t> out = Render(6);
    const int16_t expected[] = {8000, 2000, 3000, 4000, 0, 0};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NEAR(out[i * 2], expected[i], 1) << "frame " << i;
        EXPECT_NEAR(out[i * 2 + 1], expected[i], 1) << "frame " << i;
    }
    DWORD status = 1;
    original->GetStatus(&status);
    EXPECT_EQ(status, 0u) << "the original never played";
    copy->GetStatus(&status);
    EXPECT_EQ(status, 0u) << "the copy ended with its samples";
    copy->Release();
    original->Release();
}

TEST_F(DirectSoundTest, VolumePanFrequencyAndLoopingShapeTheMix)
{
    struct Case
    {
        const char* mWhat;
        LONG mVolume;
        LONG mPan;
        DWORD mFrequency;
        DWORD mPlayFlags;
        int mLeft[6];
        int mRight[6];
    } cases[] = {
        {"as stored", 0, 0, 0, 0, {10000, 20000, 0, 0, 0, 0}, {10000, 20000, 0, 0, 0, 0}},
        {"-6.02 dB halves", -602, 0, 0, 0, {5000, 10000, 0, 0, 0, 0}, {5000, 10000, 0, 0, 0, 0}},
        {"silence", -10000, 0, 0, 0, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"full right", 0, 10000, 0, 0, {0, 0, 0, 0, 0, 0}, {10000, 20000, 0, 0, 0, 0}},
        {"looping", 0, 0, 0, DSBPLAY_LOOPING, {10000, 20000, 10000, 20000, 10000, 20000},
         {10000, 20000, 10000, 20000, 10000, 20000}},
        {"half speed", 0, 0, 22050, 0, {10000, 15000, 20000, 20000, 0, 0}, {10000, 15000, 20000, 20000, 0, 0}},
    };
    for (const Case& c : cases)
    {
        LPDIRECTSOUNDBUFFER buffer = MakeBuffer({10000, 20000});
        buffer->SetVolume(c.mVolume);
        buffer->SetPan(c.mPan);
        buffer->SetFrequency(c.mFrequency);
        buffer->Play(0, 0, c.mPlayFlags);
        std::vector<int16_t> out = Render(6);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_NEAR(out[i * 2], c.mLeft[i], 3) << c.mWhat << " frame " << i;
            EXPECT_NEAR(out[i * 2 + 1], c.mRight[i], 3) << c.mWhat << " frame " << i;
        }
        buffer->Release();
    }
}

TEST_F(DirectSoundTest, WaveOutVolumeIsTheMixerGain)
{
    HMIXER mixer;
    ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_NOERROR);
    MIXERLINEA line = {};
    line.cbStruct = sizeof(line);
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    ASSERT_EQ(mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer), &line,
                                MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE),
              MMSYSERR_NOERROR);
    MIXERCONTROLA control = {};
    MIXERLINECONTROLSA controls = {sizeof(controls), line.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME, 1,
                                   sizeof(control), &control};
    ASSERT_EQ(mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(mixer), &controls,
                                    MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE),
              MMSYSERR_NOERROR);
    MIXERCONTROLDETAILS_UNSIGNED value = {32768};
    MIXERCONTROLDETAILS details = {sizeof(details), control.dwControlID, 1, nullptr, sizeof(value), &value};
    ASSERT_EQ(mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), &details, MIXER_OBJECTF_HMIXER),
              MMSYSERR_NOERROR);
    value.dwValue = 0;
    mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer), &details, MIXER_OBJECTF_HMIXER);
    EXPECT_EQ(value.dwValue, 32768u);

    LPDIRECTSOUNDBUFFER buffer = MakeBuffer({20000, 20000});
    buffer->Play(0, 0, 0);
    EXPECT_NEAR(Render(1)[0], 10000, 3);
    buffer->Release();
    mixerClose(mixer);
    AudioHost::SetMasterGain(1.0);
}
}

namespace
{
// A voice that adds the same value to every sample it mixes.
class ConstantVoice : public AudioHost::Voice
{
public:
    float mValue = 0;
    void Mix(float* theOut, int theFrames) override
    {
        for (int i = 0; i < theFrames * AudioHost::kMixChannels; ++i)
            theOut[i] += mValue;
    }
};
} // namespace

TEST_F(DirectSoundTest, TheMixRoundsHalfAwayFromZeroAndClampsToSixteenBits)
{
    ConstantVoice voice;
    AudioHost::AddVoice(&voice);
    // Values on both sides of each half, the largest below a half, and past
    // full scale; each is given in output steps.
    const float steps[] = {0.0f,     0.25f,    0.49999997f, 0.5f,     0.5000001f, 1.5f,     2.5f,
                           -0.25f,   -0.49999997f,          -0.5f,    -1.5f,      -2.5f,    100.49f,
                           -100.5f,  32766.5f, 32767.0f,    40000.0f, -32767.5f,  -32768.0f, -90000.0f};
    for (float step : steps)
    {
        voice.mValue = step / 32767.0f;
        float value = std::clamp(voice.mValue * 32767.0f, -32768.0f, 32767.0f);
        std::vector<int16_t> out = Render(2);
        EXPECT_EQ(out[0], (int16_t)std::lround(value)) << step;
        EXPECT_EQ(out[3], out[0]) << step;
    }
    AudioHost::RemoveVoice(&voice);
}
