// fmod.dll: the second music library's entry points, exported under their
// plain names ("FSOUND_Init"; the module loader finds them by the decorated
// names the code binds, "_FSOUND_Init@12"), over the same decoders and mixer
// as bass.dll.
// Covers: FSOUND_SetBufferSize/SetHWND/Init/Close; samples decoded whole
// from .wav, .ogg and .mp3 files (Sample_Load, Alloc, Free, Lock, Unlock,
// SetLoopPoints, GetLength, GetDefaults, GetMode) and played on numbered
// channels (PlaySound, StopSound, SetVolume 0..255, SetPaused, SetLoopMode,
// IsPlaying); streams (Stream_OpenFile, Stream_Close, Stream_Play); module
// music (FMUSIC_LoadSong, PlaySong, StopSong, SetLooping, SetOrder,
// SetPaused, SetMasterVolume 0..256, IsPlaying).
// Leaves out: loading from memory, hardware and 3D channels, DSP units,
// CD audio, recording, pan and frequency calls, reverb.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/modules/bass/BassChannel.h"
#include "win32/HostPath.h"

#define FMOD_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
const unsigned int kLoopOff = 0x01;
const unsigned int kLoopNormal = 0x02;
const unsigned int k8Bits = 0x08;
const unsigned int k16Bits = 0x10;
const unsigned int kMono = 0x20;
const unsigned int kStereo = 0x40;
const int kChannels = 64;
const int kFree = -1;
const int kFullVolume = 100; // the global volume BassChannel reads

struct Sample
{
    std::vector<uint8_t> mBytes;
    unsigned int mMode = 0;
    int mRate = 44100, mVolume = 255, mPan = 128, mPriority = 255;
    int mLoopStart = 0, mLoopEnd = -1; // inclusive frames; -1: the last frame

    int FrameBytes() const { return ((mMode & kMono) ? 1 : 2) * ((mMode & k8Bits) ? 1 : 2); }
    int Frames() const { return static_cast<int>(mBytes.size()) / FrameBytes(); }
};

// A sample as a channel's source; loops inside its loop points when asked.
class SampleSource : public BassSource
{
public:
    SampleSource(const Sample& theSample, bool theLoop) : mSample(theSample), mLoop(theLoop) {}
    int Rate() const override { return mSample.mRate; }
    int Channels() const override { return (mSample.mMode & kMono) ? 1 : 2; }
    int Read(int16_t* theFrames, int theCount) override
    {
        int frames = mSample.Frames();
        int loopEnd = mSample.mLoopEnd < 0 || mSample.mLoopEnd >= frames ? frames - 1 : mSample.mLoopEnd;
        int done = 0;
        while (done < theCount)
        {
            if (mPosition > loopEnd || mPosition >= frames)
            {
                if (!mLoop || mSample.mLoopStart > loopEnd)
                    break;
                mPosition = mSample.mLoopStart;
            }
            for (int c = 0; c < Channels(); ++c)
            {
                size_t at = static_cast<size_t>(mPosition) * Channels() + c;
                if (mSample.mMode & k8Bits)
                    theFrames[done * Channels() + c] = static_cast<int16_t>(static_cast<int8_t>(mSample.mBytes[at]) * 256);
                else
                    std::memcpy(&theFrames[done * Channels() + c], &mSample.mBytes[at * 2], 2);
            }
            ++mPosition;
            ++done;
        }
        return done;
    }
    bool SeekFrame(uint64_t theFrame) override
    {
        mPosition = static_cast<int>(std::min<uint64_t>(theFrame, mSample.Frames()));
        return true;
    }
    uint64_t TellFrame() const override { return mPosition; }
    uint64_t LengthFrames() const override { return mSample.Frames(); }
    void SetLooping(bool theLoop) override { mLoop = theLoop; }

private:
    const Sample& mSample;
    bool mLoop;
    int mPosition = 0;
};

struct Module
{
    std::unique_ptr<BassChannel> mChannel;
    bool mLooping = true;
};

struct Stream
{
    std::string mPath;
};

struct Library
{
    bool mInitialised = false;
    std::unique_ptr<BassChannel> mChannels[kChannels];
    const Sample* mChannelSamples[kChannels] = {};
    // Everything handed out, freed at the latest by FSOUND_Close.
    std::set<Sample*> mSamples;
    std::set<Module*> mModules;
    std::set<Stream*> mStreams;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

typedef std::lock_guard<std::recursive_mutex> MixGuard;

bool ValidChannel(int theChannel) { return theChannel >= 0 && theChannel < kChannels; }

int PickChannel(int theChannel)
{
    if (theChannel != kFree)
        return ValidChannel(theChannel) ? theChannel : -1;
    Library& library = TheLibrary();
    for (int i = 0; i < kChannels; ++i)
        if (!library.mChannels[i] || library.mChannels[i]->GetState() == BassChannel::STOPPED)
            return i;
    return -1;
}

// Decodes a whole file into a new sample; null when it does not decode.
Sample* DecodeSample(const char* theName)
{
    std::unique_ptr<BassSource> source = OpenStreamSource(Win32Host::TranslatePath(theName));
    if (source == nullptr)
        return nullptr;
    auto sample = std::make_unique<Sample>();
    sample->mMode = k16Bits | (source->Channels() == 1 ? kMono : kStereo) | kLoopOff;
    sample->mRate = source->Rate();
    std::vector<int16_t> block(4096);
    const size_t limit = 256u << 20;
    int frames;
    while ((frames = source->Read(block.data(), static_cast<int>(block.size()) / source->Channels())) > 0)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(block.data());
        sample->mBytes.insert(sample->mBytes.end(), bytes, bytes + frames * source->Channels() * 2);
        if (sample->mBytes.size() > limit)
            return nullptr;
    }
    MixGuard guard(AudioHost::MixLock());
    TheLibrary().mSamples.insert(sample.get());
    return sample.release();
}

BassChannel* Channel(int theChannel)
{
    return ValidChannel(theChannel) ? TheLibrary().mChannels[theChannel].get() : nullptr;
}
}

FMOD_EXPORT signed char FSOUND_SetBufferSize(int) { return 1; }
FMOD_EXPORT signed char FSOUND_SetHWND(void*) { return 1; }

FMOD_EXPORT signed char FSOUND_Init(int theRate, int, unsigned int)
{
    Library& library = TheLibrary();
    if (library.mInitialised || theRate < 4000 || theRate > 192000 || !AudioHost::AcquireOutput())
        return 0;
    library.mInitialised = true;
    return 1;
}

FMOD_EXPORT void FSOUND_Close()
{
    Library& library = TheLibrary();
    if (!library.mInitialised)
        return;
    {
        MixGuard guard(AudioHost::MixLock());
        for (int i = 0; i < kChannels; ++i)
        {
            library.mChannels[i].reset();
            library.mChannelSamples[i] = nullptr;
        }
        for (Sample* sample : library.mSamples)
            delete sample;
        for (Module* module : library.mModules)
            delete module;
        for (Stream* stream : library.mStreams)
            delete stream;
        library.mSamples.clear();
        library.mModules.clear();
        library.mStreams.clear();
    }
    library.mInitialised = false;
    AudioHost::ReleaseOutput();
}

FMOD_EXPORT Sample* FSOUND_Sample_Load(int, const char* theName, unsigned int, int)
{
    return theName != nullptr ? DecodeSample(theName) : nullptr;
}

FMOD_EXPORT Sample* FSOUND_Sample_Alloc(int, int theLength, unsigned int theMode, int theRate, int theVolume,
                                             int thePan, int thePriority)
{
    if (theLength <= 0 || theLength > (64 << 20) || theRate <= 0)
        return nullptr;
    auto sample = std::make_unique<Sample>();
    sample->mMode = theMode;
    sample->mRate = theRate;
    sample->mVolume = theVolume;
    sample->mPan = thePan;
    sample->mPriority = thePriority;
    sample->mBytes.assign(static_cast<size_t>(theLength) * sample->FrameBytes(), 0);
    MixGuard guard(AudioHost::MixLock());
    TheLibrary().mSamples.insert(sample.get());
    return sample.release();
}

FMOD_EXPORT void FSOUND_Sample_Free(Sample* theSample)
{
    MixGuard guard(AudioHost::MixLock());
    Library& library = TheLibrary();
    if (library.mSamples.erase(theSample) == 0)
        return;
    for (int i = 0; i < kChannels; ++i)
        if (library.mChannelSamples[i] == theSample)
        {
            library.mChannels[i].reset();
            library.mChannelSamples[i] = nullptr;
        }
    delete theSample;
}

FMOD_EXPORT signed char FSOUND_Sample_Lock(Sample* theSample, int theOffset, int theLength, void** thePart1,
                                                void** thePart2, unsigned int* theLength1, unsigned int* theLength2)
{
    if (theSample == nullptr || thePart1 == nullptr || theLength1 == nullptr || theOffset < 0 || theLength < 0 ||
        static_cast<size_t>(theOffset) + theLength > theSample->mBytes.size())
        return 0;
    *thePart1 = theSample->mBytes.data() + theOffset;
    *theLength1 = static_cast<unsigned int>(theLength);
    if (thePart2)
        *thePart2 = nullptr;
    if (theLength2)
        *theLength2 = 0;
    return 1;
}

FMOD_EXPORT signed char FSOUND_Sample_Unlock(Sample* theSample, void*, void*, unsigned int, unsigned int)
{
    return theSample != nullptr ? 1 : 0;
}

FMOD_EXPORT signed char FSOUND_Sample_SetLoopPoints(Sample* theSample, int theStart, int theEnd)
{
    if (theSample == nullptr || theStart < 0 || theEnd < theStart || theEnd >= theSample->Frames())
        return 0;
    MixGuard guard(AudioHost::MixLock());
    theSample->mLoopStart = theStart;
    theSample->mLoopEnd = theEnd;
    return 1;
}

FMOD_EXPORT unsigned int FSOUND_Sample_GetLength(Sample* theSample)
{
    return theSample != nullptr ? static_cast<unsigned int>(theSample->Frames()) : 0;
}

FMOD_EXPORT signed char FSOUND_Sample_GetDefaults(Sample* theSample, int* theRate, int* theVolume, int* thePan,
                                                       int* thePriority)
{
    if (theSample == nullptr)
        return 0;
    if (theRate)
        *theRate = theSample->mRate;
    if (theVolume)
        *theVolume = theSample->mVolume;
    if (thePan)
        *thePan = theSample->mPan;
    if (thePriority)
        *thePriority = theSample->mPriority;
    return 1;
}

FMOD_EXPORT unsigned int FSOUND_Sample_GetMode(Sample* theSample) { return theSample ? theSample->mMode : 0; }

FMOD_EXPORT int FSOUND_PlaySound(int theChannel, Sample* theSample)
{
    Library& library = TheLibrary();
    if (theSample == nullptr || !library.mInitialised)
        return -1;
    MixGuard guard(AudioHost::MixLock());
    int channel = PickChannel(theChannel);
    if (channel < 0)
        return -1;
    static const int fullVolume = kFullVolume;
    bool loop = (theSample->mMode & kLoopNormal) != 0;
    library.mChannels[channel] =
        std::make_unique<BassChannel>(std::make_unique<SampleSource>(*theSample, loop), 0, &fullVolume);
    library.mChannelSamples[channel] = theSample;
    library.mChannels[channel]->SetAttributes(-1, theSample->mVolume * 100 / 255, -101);
    library.mChannels[channel]->Play(true);
    return channel;
}

FMOD_EXPORT signed char FSOUND_StopSound(int theChannel)
{
    MixGuard guard(AudioHost::MixLock());
    if (BassChannel* channel = Channel(theChannel))
        channel->Stop();
    return ValidChannel(theChannel) ? 1 : 0;
}

FMOD_EXPORT signed char FSOUND_SetVolume(int theChannel, int theVolume)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Channel(theChannel);
    if (channel == nullptr)
        return 0;
    channel->SetAttributes(-1, std::clamp(theVolume, 0, 255) * 100 / 255, -101);
    return 1;
}

FMOD_EXPORT signed char FSOUND_SetPaused(int theChannel, signed char thePaused)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Channel(theChannel);
    if (channel == nullptr)
        return 0;
    if (thePaused)
        channel->Pause();
    else if (channel->GetState() == BassChannel::PAUSED)
        channel->Play(false);
    return 1;
}

FMOD_EXPORT signed char FSOUND_SetLoopMode(int theChannel, unsigned int theMode)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Channel(theChannel);
    if (channel == nullptr)
        return 0;
    channel->Source().SetLooping((theMode & kLoopNormal) != 0);
    return 1;
}

FMOD_EXPORT signed char FSOUND_IsPlaying(int theChannel)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Channel(theChannel);
    return channel != nullptr && channel->GetState() == BassChannel::PLAYING ? 1 : 0;
}

FMOD_EXPORT Stream* FSOUND_Stream_OpenFile(const char* theName, unsigned int, int)
{
    if (theName == nullptr)
        return nullptr;
    std::string path = Win32Host::TranslatePath(theName);
    if (OpenStreamSource(path) == nullptr)
        return nullptr;
    Stream* stream = new Stream{path};
    MixGuard guard(AudioHost::MixLock());
    TheLibrary().mStreams.insert(stream);
    return stream;
}

FMOD_EXPORT signed char FSOUND_Stream_Close(Stream* theStream)
{
    MixGuard guard(AudioHost::MixLock());
    if (TheLibrary().mStreams.erase(theStream) == 0)
        return 0;
    delete theStream;
    return 1;
}

FMOD_EXPORT int FSOUND_Stream_Play(int theChannel, Stream* theStream)
{
    Library& library = TheLibrary();
    if (theStream == nullptr || !library.mInitialised)
        return -1;
    std::unique_ptr<BassSource> source = OpenStreamSource(theStream->mPath);
    if (source == nullptr)
        return -1;
    MixGuard guard(AudioHost::MixLock());
    int channel = PickChannel(theChannel);
    if (channel < 0)
        return -1;
    static const int fullVolume = kFullVolume;
    library.mChannels[channel] = std::make_unique<BassChannel>(std::move(source), 0, &fullVolume);
    library.mChannelSamples[channel] = nullptr;
    library.mChannels[channel]->Play(true);
    return channel;
}

FMOD_EXPORT Module* FMUSIC_LoadSong(const char* theName)
{
    if (theName == nullptr || !TheLibrary().mInitialised)
        return nullptr;
    std::unique_ptr<BassSource> source = OpenModuleSource(Win32Host::TranslatePath(theName));
    if (source == nullptr)
        return nullptr;
    static const int fullVolume = kFullVolume;
    MixGuard guard(AudioHost::MixLock());
    auto module = std::make_unique<Module>();
    module->mChannel = std::make_unique<BassChannel>(std::move(source), 4, &fullVolume);
    TheLibrary().mModules.insert(module.get());
    return module.release();
}

FMOD_EXPORT signed char FMUSIC_PlaySong(Module* theModule)
{
    if (theModule == nullptr)
        return 0;
    MixGuard guard(AudioHost::MixLock());
    theModule->mChannel->SetFlags(theModule->mLooping ? 4 : 0);
    theModule->mChannel->Play(true);
    return 1;
}

FMOD_EXPORT signed char FMUSIC_StopSong(Module* theModule)
{
    if (theModule == nullptr)
        return 0;
    MixGuard guard(AudioHost::MixLock());
    theModule->mChannel->Stop();
    return 1;
}

FMOD_EXPORT signed char FMUSIC_SetLooping(Module* theModule, signed char theLooping)
{
    if (theModule == nullptr)
        return 0;
    MixGuard guard(AudioHost::MixLock());
    theModule->mLooping = theLooping != 0;
    theModule->mChannel->SetFlags(theModule->mLooping ? 4 : 0);
    return 1;
}

FMOD_EXPORT signed char FMUSIC_SetOrder(Module* theModule, int theOrder)
{
    if (theModule == nullptr)
        return 0;
    MixGuard guard(AudioHost::MixLock());
    return theModule->mChannel->Source().SetOrder(theOrder, 0) ? 1 : 0;
}

FMOD_EXPORT signed char FMUSIC_SetPaused(Module* theModule, signed char thePaused)
{
    if (theModule == nullptr)
        return 0;
    MixGuard guard(AudioHost::MixLock());
    if (thePaused)
        theModule->mChannel->Pause();
    else if (theModule->mChannel->GetState() == BassChannel::PAUSED)
        theModule->mChannel->Play(false);
    return 1;
}

FMOD_EXPORT signed char FMUSIC_SetMasterVolume(Module* theModule, int theVolume)
{
    if (theModule == nullptr)
        return 0;
    MixGuard guard(AudioHost::MixLock());
    theModule->mChannel->SetAttributes(-1, std::clamp(theVolume, 0, 256) * 100 / 256, -101);
    return 1;
}

FMOD_EXPORT signed char FMUSIC_IsPlaying(Module* theModule)
{
    if (theModule == nullptr)
        return 0;
    MixGuard guard(AudioHost::MixLock());
    return theModule->mChannel->GetState() == BassChannel::PLAYING ? 1 : 0;
}
