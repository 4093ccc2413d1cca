// One playing copy of a loaded sound, made by SoundManager::NewSoundInstance.
// The manager owns it; the caller keeps the pointer until it releases it.
#pragma once

namespace Vesk
{
class SoundInstance
{
public:
    virtual ~SoundInstance() {}

    virtual void Release() = 0;
    virtual void SetDefaultVolume(double theVolume) = 0;
    virtual void SetDefaultPan(int thePan) = 0;
    virtual void ShiftPitch(double theSemitones) = 0;
    virtual void SetVolume(double theVolume) = 0;
    virtual void SetPan(int thePan) = 0;
    virtual bool Play(bool theLooping, bool theAutoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsFinished() = 0;
    virtual double GetVolume() = 0;
};
}
