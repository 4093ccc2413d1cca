#include "platform/directx/mixer/AudioMixer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace AudioHost
{
namespace
{
struct MixerState
{
    std::recursive_mutex mLock;
    std::vector<Voice*> mVoices;
    std::vector<float> mScratch;
    int mUsers = 0;
    bool mManual = false;
    SDL_AudioDeviceID mDevice = 0;
    std::atomic<double> mGain{1.0};
};

MixerState& State()
{
    static MixerState* state = new MixerState(); // outlives every static user
    return *state;
}

void SDLCALL FillDevice(void*, Uint8* theStream, int theLength)
{
    RenderFrames(reinterpret_cast<int16_t*>(theStream), theLength / (kMixChannels * 2));
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA prints a page of configuration
// errors while SDL probes it; the mixer then plays nothing, which is all the
// user needs to know. SDL loads the library itself, so it is reached the same
// way and stays loaded for the handler's sake.
void QuietAlsaErrors()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler)
        setHandler(&IgnoreAlsaError);
}

bool OpenDevice(MixerState& theState)
{
    QuietAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kMixChannels;
    wanted.samples = 1024;
    wanted.callback = FillDevice;
    SDL_AudioSpec obtained;
    theState.mDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (theState.mDevice == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(theState.mDevice, 0);
    return true;
}
}

bool AcquireOutput()
{
    MixerState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.mLock);
    if (state.mUsers == 0 && !state.mManual && !OpenDevice(state))
        return false;
    ++state.mUsers;
    return true;
}

void ReleaseOutput()
{
    MixerState& state = State();
    SDL_AudioDeviceID closing = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(state.mLock);
        if (state.mUsers == 0 || --state.mUsers > 0)
            return;
        closing = state.mDevice;
        state.mDevice = 0;
    }
    // outside the lock: closing waits for the callback, which takes it
    if (closing != 0)
    {
        SDL_CloseAudioDevice(closing);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AddVoice(Voice* theVoice)
{
    MixerState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.mLock);
    if (std::find(state.mVoices.begin(), state.mVoices.end(), theVoice) == state.mVoices.end())
        state.mVoices.push_back(theVoice);
}

void RemoveVoice(Voice* theVoice)
{
    MixerState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.mLock);
    state.mVoices.erase(std::remove(state.mVoices.begin(), state.mVoices.end(), theVoice), state.mVoices.end());
}

std::recursive_mutex& MixLock() { return State().mLock; }

void SetMasterGain(double theGain) { State().mGain = std::clamp(theGain, 0.0, 1.0); }

double MasterGain() { return State().mGain; }

void RenderFrames(int16_t* theOut, int theFrames)
{
    MixerState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.mLock);
    size_t samples = static_cast<size_t>(theFrames) * kMixChannels;
    state.mScratch.assign(samples, 0.0f);
    // a voice may remove itself while mixing (a buffer that ends)
    std::vector<Voice*> voices = state.mVoices;
    for (Voice* voice : voices)
        voice->Mix(state.mScratch.data(), theFrames);
    float gain = static_cast<float>(state.mGain.load());
    for (size_t i = 0; i < samples; ++i)
    {
        float value = std::clamp(state.mScratch[i] * gain * 32767.0f, -32768.0f, 32767.0f);
        // Rounded half away from zero as lround does, without its call per
        // sample: the fraction of a value this small is exact.
        float whole = std::trunc(value);
        float fraction = value - whole;
        theOut[i] = static_cast<int16_t>(static_cast<int>(whole) + (fraction >= 0.5f) - (fraction <= -0.5f));
    }
}

void SetManualOutput(bool theManual)
{
    MixerState& state = State();
    std::lock_guard<std::recursive_mutex> guard(state.mLock);
    state.mManual = theManual;
}
}
