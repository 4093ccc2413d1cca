// The sound manager over DirectSound: 256 slots of loaded samples, each held
// whole in a static secondary buffer, and 32 places for playing instances
// that duplicate them. Without a device it keeps the bookkeeping only.
#pragma once

#include <dsound.h>

#include <string>

#include "framework/sound/SoundManager.h"

namespace Vesk
{
class DSoundInstance;
class AssetCacheLink;

const int MAX_SOURCE_SOUNDS = 256;
const int MAX_CHANNELS = 32;
// Every byte of a cached WAV file's samples is stored XOR this value.
const unsigned char CACHED_WAV_SCRAMBLE = 0x5A;

// A linear volume (normally 0..1) in DirectSound's hundredths of a decibel.
int ToDirectSoundVolume(double theVolume);

class DSoundManager : public SoundManager
{
    friend class DSoundInstance;

public:
    DSoundManager(HWND theWindow, bool theUseFMOD);
    ~DSoundManager() override;

    bool HasDevice() override;
    int FindOrLoadSound(const std::string& theFileName) override;
    bool LoadSound(unsigned int theSlot, const std::string& theFileName) override;
    void UnloadSound(unsigned int theSlot) override;
    void SetEffectsVolume(double theVolume) override;
    bool SetSoundVolume(unsigned int theSlot, double theVolume) override;
    bool SetSoundPan(unsigned int theSlot, int thePan) override;
    SoundInstance* NewSoundInstance(unsigned int theSlot) override;
    void UnloadAllSounds() override;
    void DeleteAllInstances() override;
    double GetMixerVolume() override;
    void SetMixerVolume(double theVolume) override;
    void Flush() override;
    void AttachWindow(HWND theWindow, bool theFlag) override;
    void StopAllInstances() override;
    int FindFreeSoundId() override;
    int CountLoadedSounds() override;

    // The readers and writers of the load order, one per form.
    bool LoadWavFile(unsigned int theSlot, const std::string& thePath);
    bool LoadOggFile(unsigned int theSlot, const std::string& thePath);
    bool LoadAuFile(unsigned int theSlot, const std::string& thePath);
    bool LoadFmodFile(unsigned int theSlot, const std::string& thePath);
    bool SaveCachedWav(const std::string& thePath, unsigned int theSlot, const std::string& theSourceName);
    bool StoreSoundInCache(unsigned int theSlot, const std::string& theName);
    bool LoadSoundFromCache(unsigned int theSlot, const std::string& theName);

    // The cache client used; the process's own by default.
    void SetCacheLink(AssetCacheLink* theLink) { mCacheLink = theLink; }
    LPDIRECTSOUNDBUFFER SourceBuffer(unsigned int theSlot) const;
    // PCM the buffers can hold: one or two channels of 8 or 16 bits at a
    // rate the buffers can play.
    static bool IsPlayableFormat(const WAVEFORMATEX& theFormat);
    int SoundDataSize(unsigned int theSlot) const;

protected:
    int FindFreeInstanceSlot();
    void ReleaseFinishedInstances();
    // Creates the slot's buffer for theSize bytes of samples in theFormat;
    // refuses a format IsPlayableFormat refuses.
    bool CreateSlotBuffer(unsigned int theSlot, const WAVEFORMATEX& theFormat, DWORD theSize);

public:
    LPDIRECTSOUNDBUFFER mSourceBuffers[MAX_SOURCE_SOUNDS];
    std::string mSoundFileNames[MAX_SOURCE_SOUNDS];
    LPDIRECTSOUNDBUFFER mPrimaryBuffer;
    int mSoundDataSizes[MAX_SOURCE_SOUNDS];
    double mBaseVolumes[MAX_SOURCE_SOUNDS];
    int mBasePans[MAX_SOURCE_SOUNDS];
    DSoundInstance* mPlayingSounds[MAX_CHANNELS];
    double mMasterVolume;
    DWORD mLastReapTick;
    LPDIRECTSOUND mDirectSound;
    bool mUseFMOD;

private:
    HMODULE mDSoundModule;
    bool mFmodAcquired;
    AssetCacheLink* mCacheLink;
};
}
