// bass.dll: the music library's entry points as the music interface binds
// them, presenting the generation that has BASS_SetConfig. Channels mix
// into the process's one mixer (libquobble_mixer.so).
// Covers: BASS_Init/Free/Start/Stop, BASS_SetConfig/GetConfig (buffer
// length, global stream and music volumes), BASS_SetGlobalVolumes,
// BASS_SetVolume/GetVolume (the mixer's master gain), BASS_GetVersion,
// BASS_ErrorGetCode; streams from .wav, .ogg and .mp3 files and module music
// from files, opened by name (BASS_StreamCreateFile, BASS_MusicLoad and
// their frees); BASS_ChannelPlay/Stop/Pause/IsActive/SetFlags (loop),
// Set/GetAttributes, SlideAttributes/IsSliding, Set/GetPosition (bytes, or
// the order form 0xFFFFFFFF8000rrrr|order of module music), GetLength,
// GetLevel, PreBuf; BASS_MusicGetOrders/GetOrderPosition,
// BASS_MusicSetAttribute/GetAttribute (amplification).
// Leaves out (exported, failing with BASS_ERROR_NOTAVAIL): samples, effects,
// syncs, BASS_ChannelGetData, plug-ins, BASS_GetInfo, loading from memory,
// device choice; volume ramping is not modelled.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "platform/modules/bass/BassChannel.h"
#include "win32/HostPath.h"

typedef int BOOL;
typedef uint32_t DWORD;
typedef uint64_t QWORD;

#define BASS_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
enum BassError
{
    BASS_OK = 0,
    BASS_ERROR_FILEOPEN = 2,
    BASS_ERROR_HANDLE = 5,
    BASS_ERROR_FORMAT = 6,
    BASS_ERROR_POSITION = 7,
    BASS_ERROR_INIT = 8,
    BASS_ERROR_ALREADY = 14,
    BASS_ERROR_ILLPARAM = 20,
    BASS_ERROR_DRIVER = 3,
    BASS_ERROR_NOTAVAIL = 37,
    BASS_ERROR_FILEFORM = 41,
};

const DWORD kConfigBuffer = 0;
const DWORD kConfigStreamVolume = 5;
const DWORD kConfigMusicVolume = 6;
const DWORD kMusicAmplify = 0;
const QWORD kOrderForm = 0xFFFFFFFF80000000ull;

struct Library
{
    bool mInitialised = false;
    DWORD mNextHandle = 0x10000;
    std::map<DWORD, std::unique_ptr<BassChannel>> mChannels;
    int mStreamVolume = 100;
    int mMusicVolume = 100;
    DWORD mBufferLength = 500;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

thread_local int tError = BASS_OK;

template <class T> T Fail(int theError, T theResult)
{
    tError = theError;
    return theResult;
}

template <class T> T Succeed(T theResult)
{
    tError = BASS_OK;
    return theResult;
}

// The channel of a handle, with the mixer lock held by the caller.
BassChannel* Find(DWORD theHandle)
{
    auto found = TheLibrary().mChannels.find(theHandle);
    return found == TheLibrary().mChannels.end() ? nullptr : found->second.get();
}

typedef std::lock_guard<std::recursive_mutex> MixGuard;

DWORD AddChannel(std::unique_ptr<BassSource> theSource, DWORD theFlags, const int* theGlobalVolume)
{
    Library& library = TheLibrary();
    DWORD handle = library.mNextHandle++;
    library.mChannels[handle] = std::make_unique<BassChannel>(std::move(theSource), theFlags, theGlobalVolume);
    return handle;
}

bool FreeChannel(DWORD theHandle, bool theModule)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Find(theHandle);
    if (channel == nullptr || channel->Source().IsModule() != theModule)
        return Fail(BASS_ERROR_HANDLE, false);
    TheLibrary().mChannels.erase(theHandle);
    return Succeed(true);
}
}

BASS_EXPORT BOOL BASS_Init(int theDevice, DWORD, DWORD, void*, const void*)
{
    Library& library = TheLibrary();
    if (library.mInitialised)
        return Fail(BASS_ERROR_ALREADY, 0);
    if (theDevice < -1 || theDevice > 1)
        return Fail(BASS_ERROR_ILLPARAM, 0);
    if (!AudioHost::AcquireOutput())
        return Fail(BASS_ERROR_DRIVER, 0);
    library.mInitialised = true;
    BassChannel::SetOutputRunning(true);
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_Free()
{
    Library& library = TheLibrary();
    if (!library.mInitialised)
        return Fail(BASS_ERROR_INIT, 0);
    {
        MixGuard guard(AudioHost::MixLock());
        library.mChannels.clear();
    }
    library.mInitialised = false;
    AudioHost::ReleaseOutput();
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_Start()
{
    if (!TheLibrary().mInitialised)
        return Fail(BASS_ERROR_INIT, 0);
    BassChannel::SetOutputRunning(true);
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_Stop()
{
    if (!TheLibrary().mInitialised)
        return Fail(BASS_ERROR_INIT, 0);
    BassChannel::SetOutputRunning(false);
    return Succeed(1);
}

BASS_EXPORT DWORD BASS_GetVersion() { return 2; }

BASS_EXPORT int BASS_ErrorGetCode() { return tError; }

BASS_EXPORT BOOL BASS_GetInfo(void*) { return Fail(BASS_ERROR_NOTAVAIL, 0); }

BASS_EXPORT DWORD BASS_SetConfig(DWORD theOption, DWORD theValue)
{
    Library& library = TheLibrary();
    MixGuard guard(AudioHost::MixLock());
    switch (theOption)
    {
    case kConfigBuffer:
        library.mBufferLength = std::clamp<DWORD>(theValue, 10, 5000);
        return Succeed(library.mBufferLength);
    case kConfigStreamVolume:
        library.mStreamVolume = static_cast<int>(std::min<DWORD>(theValue, 100));
        return Succeed(static_cast<DWORD>(library.mStreamVolume));
    case kConfigMusicVolume:
        library.mMusicVolume = static_cast<int>(std::min<DWORD>(theValue, 100));
        return Succeed(static_cast<DWORD>(library.mMusicVolume));
    default:
        return Fail(BASS_ERROR_ILLPARAM, static_cast<DWORD>(-1));
    }
}

BASS_EXPORT DWORD BASS_GetConfig(DWORD theOption)
{
    Library& library = TheLibrary();
    switch (theOption)
    {
    case kConfigBuffer:
        return Succeed(library.mBufferLength);
    case kConfigStreamVolume:
        return Succeed(static_cast<DWORD>(library.mStreamVolume));
    case kConfigMusicVolume:
        return Succeed(static_cast<DWORD>(library.mMusicVolume));
    default:
        return Fail(BASS_ERROR_ILLPARAM, static_cast<DWORD>(-1));
    }
}

// Module music, samples and streams; samples are not played here.
BASS_EXPORT BOOL BASS_SetGlobalVolumes(int theMusic, int, int theStreams)
{
    MixGuard guard(AudioHost::MixLock());
    if (theMusic >= 0)
        TheLibrary().mMusicVolume = std::min(theMusic, 100);
    if (theStreams >= 0)
        TheLibrary().mStreamVolume = std::min(theStreams, 100);
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_SetVolume(DWORD theVolume)
{
    if (theVolume > 100)
        return Fail(BASS_ERROR_ILLPARAM, 0);
    AudioHost::SetMasterGain(theVolume / 100.0);
    return Succeed(1);
}

BASS_EXPORT int BASS_GetVolume() { return Succeed(static_cast<int>(AudioHost::MasterGain() * 100 + 0.5)); }

BASS_EXPORT DWORD BASS_StreamCreateFile(BOOL theMemory, const void* theFile, QWORD, QWORD, DWORD theFlags)
{
    if (!TheLibrary().mInitialised)
        return Fail(BASS_ERROR_INIT, 0u);
    if (theMemory || theFile == nullptr)
        return Fail(BASS_ERROR_NOTAVAIL, 0u);
    std::string path = Win32Host::TranslatePath(static_cast<const char*>(theFile));
    std::unique_ptr<BassSource> source = OpenStreamSource(path);
    if (source == nullptr)
        return Fail(BASS_ERROR_FILEFORM, 0u);
    MixGuard guard(AudioHost::MixLock());
    return Succeed(AddChannel(std::move(source), theFlags, &TheLibrary().mStreamVolume));
}

BASS_EXPORT void BASS_StreamFree(DWORD theStream) { FreeChannel(theStream, false); }

BASS_EXPORT DWORD BASS_MusicLoad(BOOL theMemory, const void* theFile, DWORD, DWORD, DWORD theFlags, DWORD)
{
    if (!TheLibrary().mInitialised)
        return Fail(BASS_ERROR_INIT, 0u);
    if (theMemory || theFile == nullptr)
        return Fail(BASS_ERROR_NOTAVAIL, 0u);
    std::string path = Win32Host::TranslatePath(static_cast<const char*>(theFile));
    std::unique_ptr<BassSource> source = OpenModuleSource(path);
    if (source == nullptr)
        return Fail(BASS_ERROR_FILEFORM, 0u);
    MixGuard guard(AudioHost::MixLock());
    return Succeed(AddChannel(std::move(source), theFlags, &TheLibrary().mMusicVolume));
}

BASS_EXPORT BOOL BASS_MusicFree(DWORD theMusic) { return FreeChannel(theMusic, true) ? 1 : 0; }

BASS_EXPORT DWORD BASS_MusicGetOrders(DWORD theMusic)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Find(theMusic);
    if (channel == nullptr || !channel->Source().IsModule())
        return Fail(BASS_ERROR_HANDLE, static_cast<DWORD>(-1));
    return Succeed(static_cast<DWORD>(channel->Source().OrderCount()));
}

BASS_EXPORT DWORD BASS_MusicGetOrderPosition(DWORD theMusic)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Find(theMusic);
    if (channel == nullptr || !channel->Source().IsModule())
        return Fail(BASS_ERROR_HANDLE, static_cast<DWORD>(-1));
    int order, row;
    channel->Source().GetOrder(order, row);
    return Succeed(static_cast<DWORD>(order & 0xFFFF) | static_cast<DWORD>(row & 0xFFFF) << 16);
}

BASS_EXPORT void BASS_MusicSetAttribute(DWORD theMusic, DWORD theAttribute, DWORD theValue)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Find(theMusic);
    if (channel == nullptr || !channel->Source().IsModule())
        return (void)Fail(BASS_ERROR_HANDLE, 0);
    if (theAttribute != kMusicAmplify || theValue > 100)
        return (void)Fail(BASS_ERROR_ILLPARAM, 0);
    channel->SetAmplify(static_cast<int>(theValue));
    tError = BASS_OK;
}

BASS_EXPORT DWORD BASS_MusicGetAttribute(DWORD theMusic, DWORD theAttribute)
{
    MixGuard guard(AudioHost::MixLock());
    BassChannel* channel = Find(theMusic);
    if (channel == nullptr || !channel->Source().IsModule())
        return Fail(BASS_ERROR_HANDLE, static_cast<DWORD>(-1));
    if (theAttribute != kMusicAmplify)
        return Fail(BASS_ERROR_ILLPARAM, static_cast<DWORD>(-1));
    return Succeed(static_cast<DWORD>(channel->Amplify()));
}

#define WITH_CHANNEL(theHandle, theFailure)                                                                           \
    MixGuard guard(AudioHost::MixLock());                                                                             \
    BassChannel* channel = Find(theHandle);                                                                           \
    if (channel == nullptr)                                                                                           \
        return Fail(BASS_ERROR_HANDLE, theFailure);

BASS_EXPORT BOOL BASS_ChannelPlay(DWORD theHandle, BOOL theRestart)
{
    WITH_CHANNEL(theHandle, 0)
    channel->Play(theRestart != 0);
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_ChannelStop(DWORD theHandle)
{
    WITH_CHANNEL(theHandle, 0)
    channel->Stop();
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_ChannelPause(DWORD theHandle)
{
    WITH_CHANNEL(theHandle, 0)
    if (channel->GetState() != BassChannel::PLAYING)
        return Fail(BASS_ERROR_ALREADY, 0);
    channel->Pause();
    return Succeed(1);
}

BASS_EXPORT DWORD BASS_ChannelIsActive(DWORD theHandle)
{
    WITH_CHANNEL(theHandle, 0u)
    return Succeed(static_cast<DWORD>(channel->GetState()));
}

BASS_EXPORT BOOL BASS_ChannelSetFlags(DWORD theHandle, DWORD theFlags)
{
    WITH_CHANNEL(theHandle, 0)
    channel->SetFlags(theFlags);
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_ChannelSetAttributes(DWORD theHandle, int theFrequency, int theVolume, int thePan)
{
    WITH_CHANNEL(theHandle, 0)
    channel->SetAttributes(theFrequency, theVolume, thePan);
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_ChannelGetAttributes(DWORD theHandle, DWORD* theFrequency, DWORD* theVolume, int* thePan)
{
    WITH_CHANNEL(theHandle, 0)
    uint32_t frequency, volume;
    int pan;
    channel->GetAttributes(frequency, volume, pan);
    if (theFrequency)
        *theFrequency = frequency;
    if (theVolume)
        *theVolume = volume;
    if (thePan)
        *thePan = pan;
    return Succeed(1);
}

BASS_EXPORT BOOL BASS_ChannelSlideAttributes(DWORD theHandle, int theFrequency, int theVolume, int thePan, DWORD theTime)
{
    WITH_CHANNEL(theHandle, 0)
    channel->Slide(theFrequency, theVolume, thePan, theTime);
    return Succeed(1);
}

BASS_EXPORT DWORD BASS_ChannelIsSliding(DWORD theHandle)
{
    WITH_CHANNEL(theHandle, 0u)
    return Succeed(channel->SlidingMask());
}

BASS_EXPORT BOOL BASS_ChannelSetPosition(DWORD theHandle, QWORD thePosition)
{
    WITH_CHANNEL(theHandle, 0)
    if ((thePosition & kOrderForm) == kOrderForm)
    {
        int order = static_cast<int>(thePosition & 0xFFFF);
        int row = static_cast<int>((thePosition >> 16) & 0x7FFF);
        if (!channel->Source().SetOrder(order, row))
            return Fail(BASS_ERROR_POSITION, 0);
        return Succeed(1);
    }
    if (!channel->SetBytePosition(thePosition))
        return Fail(BASS_ERROR_POSITION, 0);
    return Succeed(1);
}

BASS_EXPORT QWORD BASS_ChannelGetPosition(DWORD theHandle)
{
    WITH_CHANNEL(theHandle, static_cast<QWORD>(-1))
    if (channel->Source().IsModule())
    {
        int order, row;
        channel->Source().GetOrder(order, row);
        return Succeed(static_cast<QWORD>(static_cast<DWORD>(order & 0xFFFF) | static_cast<DWORD>(row & 0xFFFF) << 16));
    }
    return Succeed(channel->BytePosition());
}

BASS_EXPORT QWORD BASS_ChannelGetLength(DWORD theHandle)
{
    WITH_CHANNEL(theHandle, static_cast<QWORD>(-1))
    return Succeed(channel->ByteLength());
}

BASS_EXPORT DWORD BASS_ChannelGetLevel(DWORD theHandle)
{
    WITH_CHANNEL(theHandle, static_cast<DWORD>(-1))
    if (channel->GetState() != BassChannel::PLAYING)
        return Succeed(0u);
    return Succeed(channel->Level());
}

BASS_EXPORT BOOL BASS_ChannelPreBuf(DWORD theHandle, DWORD)
{
    WITH_CHANNEL(theHandle, 0)
    return Succeed(1);
}

// Exported so that the binding succeeds; not available in this library.
BASS_EXPORT DWORD BASS_ChannelSetSync(DWORD, DWORD, QWORD, void*, DWORD) { return Fail(BASS_ERROR_NOTAVAIL, 0u); }
BASS_EXPORT BOOL BASS_ChannelRemoveSync(DWORD, DWORD) { return Fail(BASS_ERROR_NOTAVAIL, 0); }
BASS_EXPORT DWORD BASS_ChannelGetData(DWORD, void*, DWORD) { return Fail(BASS_ERROR_NOTAVAIL, static_cast<DWORD>(-1)); }
BASS_EXPORT BOOL BASS_FXSetParameters(DWORD, void*) { return Fail(BASS_ERROR_NOTAVAIL, 0); }
BASS_EXPORT BOOL BASS_FXGetParameters(DWORD, void*) { return Fail(BASS_ERROR_NOTAVAIL, 0); }
BASS_EXPORT DWORD BASS_ChannelSetFX(DWORD, DWORD, int) { return Fail(BASS_ERROR_NOTAVAIL, 0u); }
BASS_EXPORT BOOL BASS_ChannelRemoveFX(DWORD, DWORD) { return Fail(BASS_ERROR_NOTAVAIL, 0); }
BASS_EXPORT DWORD BASS_SampleLoad(BOOL, const void*, QWORD, DWORD, DWORD, DWORD) { return Fail(BASS_ERROR_NOTAVAIL, 0u); }
BASS_EXPORT BOOL BASS_SampleFree(DWORD) { return Fail(BASS_ERROR_NOTAVAIL, 0); }
BASS_EXPORT BOOL BASS_SampleSetInfo(DWORD, void*) { return Fail(BASS_ERROR_NOTAVAIL, 0); }
BASS_EXPORT BOOL BASS_SampleGetInfo(DWORD, void*) { return Fail(BASS_ERROR_NOTAVAIL, 0); }
BASS_EXPORT DWORD BASS_SampleGetChannel(DWORD, BOOL) { return Fail(BASS_ERROR_NOTAVAIL, 0u); }
BASS_EXPORT BOOL BASS_SampleStop(DWORD) { return Fail(BASS_ERROR_NOTAVAIL, 0); }
BASS_EXPORT DWORD BASS_PluginLoad(const char*, DWORD) { return Fail(BASS_ERROR_NOTAVAIL, 0u); }
