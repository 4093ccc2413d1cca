// The process's one audio mixer: DirectSound buffers and music channels are
// voices mixed here into S16 stereo at 44100 Hz on one SDL audio device.
// It lives in libquobble_mixer.so, which the program and the music modules
// (bass.dll, fmod.dll) all link, so the dynamic loader gives them one copy.
// Covers: the output device by reference count, voices, the process-local
// master gain that stands in for the wave-out mixer volume.
// Leaves out: capture, other output formats, choice of device.
#pragma once

#include <cstdint>
#include <mutex>

namespace AudioHost
{
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// A sound source. Mix runs on the mixer's thread with MixLock held and adds
// theFrames stereo frames (left, right; full scale 1.0) into theOut.
class Voice
{
public:
    virtual ~Voice() = default;
    virtual void Mix(float* theOut, int theFrames) = 0;
};

// Opens the device on the first call; false when no device could be opened
// (the call then holds no reference).
bool AcquireOutput();
void ReleaseOutput();

// Add and remove voices; removal waits for a mix in progress.
void AddVoice(Voice* theVoice);
void RemoveVoice(Voice* theVoice);

// Held while voices mix: take it to change state a voice's Mix reads.
std::recursive_mutex& MixLock();

// Gain applied to the whole mix, 0..1.
void SetMasterGain(double theGain);
double MasterGain();

// Mixes theFrames frames of every voice into theOut (interleaved S16).
void RenderFrames(int16_t* theOut, int theFrames);

// For tests and tools: with manual output on, AcquireOutput opens no device
// and time advances only through RenderFrames. Set it before acquiring.
void SetManualOutput(bool theManual);
}
