#include "framework/sound/DSoundManager.h"

#include <mmsystem.h>

#include <cmath>
#include <cstring>

#include "framework/services/AssetCacheLink.h"
#include "framework/services/Common.h"
#include "framework/sound/DSoundInstance.h"
#include "framework/sound/FmodInstance.h"
#include "framework/sound/SoundInstance.h"

namespace Vesk
{
int ToDirectSoundVolume(double theVolume)
{
    int volume = static_cast<int>((std::log10(9.0 * theVolume + 1.0) - 1.0) * 2333.0);
    if (volume < -2000)
        return DSBVOLUME_MIN;
    return volume;
}

DSoundManager::DSoundManager(HWND theWindow, bool theUseFMOD)
{
    for (int i = 0; i < MAX_SOURCE_SOUNDS; ++i)
    {
        mSourceBuffers[i] = nullptr;
        mSoundDataSizes[i] = 0;
        mBaseVolumes[i] = 1.0;
        mBasePans[i] = 0;
    }
    for (int i = 0; i < MAX_CHANNELS; ++i)
        mPlayingSounds[i] = nullptr;
    mPrimaryBuffer = nullptr;
    mMasterVolume = 1.0;
    mLastReapTick = 0;
    mDirectSound = nullptr;
    mUseFMOD = theUseFMOD;
    mDSoundModule = nullptr;
    mFmodAcquired = false;
    mCacheLink = AssetCacheLink::Current();

    if (theWindow == nullptr)
        return;
    DSoundRegisterModule();
    mDSoundModule = LoadLibraryA("dsound.dll");
    FARPROC address = mDSoundModule ? GetProcAddress(mDSoundModule, "DirectSoundCreate") : nullptr;
    LPDIRECTSOUNDCREATE create = reinterpret_cast<LPDIRECTSOUNDCREATE>(reinterpret_cast<void*>(address));
    if (create == nullptr || FAILED(create(nullptr, &mDirectSound, nullptr)))
    {
        mDirectSound = nullptr;
        return;
    }

    if (mUseFMOD)
    {
        FmodInstanceAcquire();
        mFmodAcquired = true;
        gFmodInstance->mFSOUND_SetHWND(theWindow);
        gFmodInstance->mFSOUND_SetBufferSize(200);
        gFmodInstance->mFSOUND_Init(44100, 64, 2);
    }

    if (FAILED(mDirectSound->SetCooperativeLevel(theWindow, DSSCL_PRIORITY)))
    {
        mDirectSound->SetCooperativeLevel(theWindow, DSSCL_NORMAL);
        return;
    }

    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (SUCCEEDED(mDirectSound->CreateSoundBuffer(&desc, &mPrimaryBuffer, nullptr)))
    {
        WAVEFORMATEX format;
        std::memset(&format, 0, sizeof(format));
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = 44100;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 4;
        format.nAvgBytesPerSec = 176400;
        mPrimaryBuffer->SetFormat(&format);
    }
    else
    {
        mPrimaryBuffer = nullptr;
    }
}

DSoundManager::~DSoundManager()
{
    DeleteAllInstances();
    UnloadAllSounds();
    if (mPrimaryBuffer != nullptr)
        mPrimaryBuffer->Release();
    mPrimaryBuffer = nullptr;
    if (mDirectSound != nullptr)
    {
        if (mFmodAcquired)
            gFmodInstance->mFSOUND_Close();
        mDirectSound->Release();
        mDirectSound = nullptr;
        if (mFmodAcquired)
            FmodInstanceRelease();
    }
    if (mDSoundModule != nullptr)
        FreeLibrary(mDSoundModule);
}

bool DSoundManager::HasDevice() { return mDirectSound != nullptr; }

LPDIRECTSOUNDBUFFER DSoundManager::SourceBuffer(unsigned int theSlot) const
{
    return theSlot < MAX_SOURCE_SOUNDS ? mSourceBuffers[theSlot] : nullptr;
}

int DSoundManager::SoundDataSize(unsigned int theSlot) const
{
    return theSlot < MAX_SOURCE_SOUNDS ? mSoundDataSizes[theSlot] : 0;
}

bool DSoundManager::IsPlayableFormat(const WAVEFORMATEX& theFormat)
{
    return (theFormat.nChannels == 1 || theFormat.nChannels == 2) &&
           (theFormat.wBitsPerSample == 8 || theFormat.wBitsPerSample == 16) &&
           theFormat.nSamplesPerSec >= DSBFREQUENCY_MIN && theFormat.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

bool DSoundManager::CreateSlotBuffer(unsigned int theSlot, const WAVEFORMATEX& theFormat, DWORD theSize)
{
    if (theSlot >= MAX_SOURCE_SOUNDS || mDirectSound == nullptr || !IsPlayableFormat(theFormat))
        return false;
    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = theFormat.nChannels;
    format.nSamplesPerSec = theFormat.nSamplesPerSec;
    format.wBitsPerSample = theFormat.wBitsPerSample;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * (format.wBitsPerSample / 8u));
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;

    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                   DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
    desc.dwBufferBytes = theSize;
    desc.lpwfxFormat = &format;
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    if (FAILED(mDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr)) || buffer == nullptr)
        return false;
    if (mSourceBuffers[theSlot] != nullptr)
        mSourceBuffers[theSlot]->Release();
    mSourceBuffers[theSlot] = buffer;
    mSoundDataSizes[theSlot] = static_cast<int>(theSize);
    return true;
}

bool DSoundManager::LoadSound(unsigned int theSlot, const std::string& theFileName)
{
    if (theSlot >= MAX_SOURCE_SOUNDS)
        return false;
    UnloadSound(theSlot);
    // remembered before the no-device return, so FindOrLoadSound finds it
    mSoundFileNames[theSlot] = theFileName;
    if (mDirectSound == nullptr)
        return true;

    if (LoadSoundFromCache(theSlot, theFileName))
        return true;

    std::string cachedPath;
    if (theFileName.size() > 2 && theFileName[0] != '\\' && theFileName[0] != '/' && theFileName[1] != ':')
        cachedPath = GetWritableDataFolder() + "cached\\" + theFileName + ".wav";
    if (!cachedPath.empty())
    {
        if (LoadWavFile(theSlot, cachedPath))
        {
            StoreSoundInCache(theSlot, theFileName);
            return true;
        }
        MakeDirectoryPath(DirectoryPartOf(cachedPath));
    }

    if (LoadWavFile(theSlot, theFileName + ".wav"))
        return true;

    std::string decodedName;
    if (mUseFMOD)
    {
        if (LoadFmodFile(theSlot, theFileName + ".mp3"))
            decodedName = theFileName + ".mp3";
    }
    else if (LoadOggFile(theSlot, theFileName + ".ogg"))
    {
        decodedName = theFileName + ".ogg";
    }
    else if (LoadAuFile(theSlot, theFileName + ".au"))
    {
        decodedName = theFileName + ".au";
    }
    if (decodedName.empty())
    {
        // a failed name is not remembered, so FindOrLoadSound tries it again
        mSoundFileNames[theSlot].clear();
        return false;
    }
    StoreSoundInCache(theSlot, theFileName);
    if (!cachedPath.empty())
        SaveCachedWav(cachedPath, theSlot, decodedName);
    return true;
}

int DSoundManager::FindOrLoadSound(const std::string& theFileName)
{
    for (int i = 0; i < MAX_SOURCE_SOUNDS; ++i)
    {
        if (mSoundFileNames[i] == theFileName)
            return i;
    }
    for (int i = MAX_SOURCE_SOUNDS - 1; i >= 0; --i)
    {
        if (mSourceBuffers[i] == nullptr)
            return LoadSound(i, theFileName) ? i : -1;
    }
    return -1;
}

void DSoundManager::UnloadSound(unsigned int theSlot)
{
    if (theSlot >= MAX_SOURCE_SOUNDS || mSourceBuffers[theSlot] == nullptr)
        return;
    mSourceBuffers[theSlot]->Release();
    mSourceBuffers[theSlot] = nullptr;
    mSoundFileNames[theSlot].clear();
}

void DSoundManager::UnloadAllSounds()
{
    for (int i = 0; i < MAX_SOURCE_SOUNDS; ++i)
    {
        if (mSourceBuffers[i] != nullptr)
            mSourceBuffers[i]->Release();
        mSourceBuffers[i] = nullptr;
    }
}

void DSoundManager::SetEffectsVolume(double theVolume)
{
    mMasterVolume = theVolume;
    for (DSoundInstance* instance : mPlayingSounds)
    {
        if (instance != nullptr)
            instance->RefreshVolume();
    }
}

bool DSoundManager::SetSoundVolume(unsigned int theSlot, double theVolume)
{
    if (theSlot >= MAX_SOURCE_SOUNDS)
        return false;
    mBaseVolumes[theSlot] = theVolume;
    return true;
}

bool DSoundManager::SetSoundPan(unsigned int theSlot, int thePan)
{
    if (theSlot >= MAX_SOURCE_SOUNDS)
        return false;
    mBasePans[theSlot] = thePan;
    return true;
}

void DSoundManager::ReleaseFinishedInstances()
{
    for (DSoundInstance*& instance : mPlayingSounds)
    {
        if (instance != nullptr && instance->IsFinished())
        {
            delete instance;
            instance = nullptr;
        }
    }
}

int DSoundManager::FindFreeInstanceSlot()
{
    DWORD now = GetTickCount();
    if (now - mLastReapTick > 1000)
    {
        ReleaseFinishedInstances();
        mLastReapTick = now;
    }
    for (int i = 0; i < MAX_CHANNELS; ++i)
    {
        if (mPlayingSounds[i] == nullptr)
            return i;
        if (mPlayingSounds[i]->IsFinished())
        {
            delete mPlayingSounds[i];
            mPlayingSounds[i] = nullptr;
            return i;
        }
    }
    return -1;
}

SoundInstance* DSoundManager::NewSoundInstance(unsigned int theSlot)
{
    if (theSlot >= MAX_SOURCE_SOUNDS)
        return nullptr;
    int place = FindFreeInstanceSlot();
    if (place < 0)
        return nullptr;
    DSoundInstance* instance;
    if (mDirectSound == nullptr)
        instance = new DSoundInstance(this, nullptr);
    else if (mSourceBuffers[theSlot] == nullptr)
        return nullptr;
    else
        instance = new DSoundInstance(this, mSourceBuffers[theSlot]);
    if (instance->DuplicateFailed())
    {
        delete instance;
        return nullptr;
    }
    mPlayingSounds[place] = instance;
    instance->SetDefaultPan(mBasePans[theSlot]);
    instance->SetDefaultVolume(mBaseVolumes[theSlot]);
    return instance;
}

void DSoundManager::DeleteAllInstances()
{
    for (DSoundInstance*& instance : mPlayingSounds)
    {
        delete instance;
        instance = nullptr;
    }
}

void DSoundManager::StopAllInstances()
{
    for (DSoundInstance* instance : mPlayingSounds)
    {
        if (instance == nullptr)
            continue;
        bool autoRelease = instance->mAutoRelease;
        instance->Stop();
        instance->mAutoRelease = autoRelease;
    }
}

namespace
{
// The volume control of the wave-out line of an open mixer; 0 when missing.
DWORD WaveOutVolumeControl(HMIXER theMixer)
{
    MIXERLINEA line;
    std::memset(&line, 0, sizeof(line));
    line.cbStruct = sizeof(line);
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(theMixer), &line,
                      MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
    MIXERCONTROLA control;
    std::memset(&control, 0, sizeof(control));
    control.cbStruct = sizeof(control);
    MIXERLINECONTROLSA controls;
    std::memset(&controls, 0, sizeof(controls));
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(control);
    controls.pamxctrl = &control;
    mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(theMixer), &controls,
                          MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
    return control.dwControlID;
}

void WaveOutVolumeDetails(MIXERCONTROLDETAILS& theDetails, DWORD theControl, MIXERCONTROLDETAILS_UNSIGNED& theValue)
{
    std::memset(&theDetails, 0, sizeof(theDetails));
    theDetails.cbStruct = sizeof(theDetails);
    theDetails.dwControlID = theControl;
    theDetails.cChannels = 1;
    theDetails.cbDetails = sizeof(theValue);
    theDetails.paDetails = &theValue;
}
}

double DSoundManager::GetMixerVolume()
{
    HMIXER mixer = nullptr;
    mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER);
    MIXERCONTROLDETAILS_UNSIGNED value = {0};
    MIXERCONTROLDETAILS details;
    WaveOutVolumeDetails(details, WaveOutVolumeControl(mixer), value);
    mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer), &details,
                            MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
    mixerClose(mixer);
    return value.dwValue / 65535.0;
}

void DSoundManager::SetMixerVolume(double theVolume)
{
    HMIXER mixer = nullptr;
    mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER);
    MIXERCONTROLDETAILS_UNSIGNED value = {static_cast<DWORD>(theVolume * 65535)};
    MIXERCONTROLDETAILS details;
    WaveOutVolumeDetails(details, WaveOutVolumeControl(mixer), value);
    mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), &details,
                           MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
    mixerClose(mixer);
}

void DSoundManager::Flush() {}

void DSoundManager::AttachWindow(HWND theWindow, bool)
{
    if (mDirectSound != nullptr)
        mDirectSound->SetCooperativeLevel(theWindow, DSSCL_NORMAL);
}

int DSoundManager::FindFreeSoundId()
{
    for (int i = 0; i < MAX_SOURCE_SOUNDS; ++i)
    {
        if (mSourceBuffers[i] == nullptr)
            return i;
    }
    return -1;
}

int DSoundManager::CountLoadedSounds()
{
    int count = 0;
    for (LPDIRECTSOUNDBUFFER buffer : mSourceBuffers)
        count += buffer != nullptr ? 1 : 0;
    return count;
}
}
