// A playing copy of a DirectSound slot: its own duplicate of the slot's
// buffer (sharing the samples) with its own position, volume, pan and
// frequency. Without a device it only stores the values.
#pragma once

#include <dsound.h>

#include "framework/sound/SoundInstance.h"

namespace Vesk
{
class DSoundManager;

class DSoundInstance : public SoundInstance
{
    friend class DSoundManager;

public:
    DSoundInstance(DSoundManager* theManager, LPDIRECTSOUNDBUFFER theSourceBuffer);
    ~DSoundInstance() override;

    void Release() override;
    void SetDefaultVolume(double theVolume) override;
    void SetDefaultPan(int thePan) override;
    void ShiftPitch(double theSemitones) override;
    void SetVolume(double theVolume) override;
    void SetPan(int thePan) override;
    bool Play(bool theLooping, bool theAutoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsFinished() override;
    double GetVolume() override;

    // Applies the effective volume or pan to the buffer, when there is one.
    void RefreshVolume();
    void RefreshPan();

    LPDIRECTSOUNDBUFFER Buffer() const { return mBuffer; }
    // The slot's buffer could not be duplicated: the instance cannot play.
    bool DuplicateFailed() const;

protected:
    DSoundManager* mManager;
    LPDIRECTSOUNDBUFFER mSourceBuffer;
    LPDIRECTSOUNDBUFFER mBuffer;
    bool mAutoRelease;
    bool mHasPlayed;
    bool mReleased;
    int mDefaultPan;
    double mDefaultVolume;
    int mPan;
    double mVolume;
    DWORD mBaseFrequency;
};
}
