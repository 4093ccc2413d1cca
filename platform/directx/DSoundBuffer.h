// A DirectSound buffer of the stand-in: the primary buffer only keeps its
// format; a secondary buffer holds PCM samples (shared with its duplicates)
// and is a voice of the mixer while it plays.
#pragma once

#include <dsound.h>

#include <memory>
#include <vector>

#include "platform/directx/mixer/AudioMixer.h"

class DSoundDevice;

class DSoundBuffer : public IDirectSoundBuffer, public AudioHost::Voice
{
public:
    struct Samples
    {
        std::vector<BYTE> mBytes;
        WAVEFORMATEX mFormat;
    };

    // A primary buffer when theSamples is null.
    DSoundBuffer(DSoundDevice* theDevice, DWORD theFlags, std::shared_ptr<Samples> theSamples);
    DSoundBuffer* Duplicate();

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCurrentPosition(LPDWORD thePlay, LPDWORD theWrite) override;
    HRESULT GetFormat(LPWAVEFORMATEX theFormat, DWORD theSize, LPDWORD theWritten) override;
    HRESULT GetVolume(LPLONG theVolume) override;
    HRESULT GetPan(LPLONG thePan) override;
    HRESULT GetFrequency(LPDWORD theFrequency) override;
    HRESULT GetStatus(LPDWORD theStatus) override;
    HRESULT Lock(DWORD theOffset, DWORD theBytes, LPVOID* thePart1, LPDWORD theBytes1, LPVOID* thePart2,
                 LPDWORD theBytes2, DWORD theFlags) override;
    HRESULT Play(DWORD theReserved, DWORD thePriority, DWORD theFlags) override;
    HRESULT SetCurrentPosition(DWORD thePosition) override;
    HRESULT SetFormat(LPCWAVEFORMATEX theFormat) override;
    HRESULT SetVolume(LONG theVolume) override;
    HRESULT SetPan(LONG thePan) override;
    HRESULT SetFrequency(DWORD theFrequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID thePart1, DWORD theBytes1, LPVOID thePart2, DWORD theBytes2) override;

    void Mix(float* theOut, int theFrames) override;

    bool IsPrimary() const { return mSamples == nullptr; }

private:
    ~DSoundBuffer() override;
    float SampleAt(size_t theFrame, int theChannel) const;
    void StopPlaying();

    DSoundDevice* mDevice;
    DWORD mFlags;
    std::shared_ptr<Samples> mSamples;
    WAVEFORMATEX mPrimaryFormat;
    ULONG mReferences = 1;
    bool mPlaying = false;
    bool mLooping = false;
    double mPosition = 0; // in frames
    LONG mVolume = 0;
    LONG mPan = 0;
    DWORD mFrequency = 0; // 0: the format's own rate
};
