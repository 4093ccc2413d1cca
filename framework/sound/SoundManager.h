// The application's sound effects: up to 256 loaded sounds in numbered
// slots and the playing instances made from them. DSoundManager is the one
// implementation.
#pragma once

#include <windows.h>

#include <string>

namespace Vesk
{
class SoundInstance;

class SoundManager
{
public:
    virtual ~SoundManager() {}

    virtual bool HasDevice() = 0;
    virtual int FindOrLoadSound(const std::string& theFileName) = 0;
    virtual bool LoadSound(unsigned int theSlot, const std::string& theFileName) = 0;
    virtual void UnloadSound(unsigned int theSlot) = 0;
    virtual void SetEffectsVolume(double theVolume) = 0;
    virtual bool SetSoundVolume(unsigned int theSlot, double theVolume) = 0;
    virtual bool SetSoundPan(unsigned int theSlot, int thePan) = 0;
    virtual SoundInstance* NewSoundInstance(unsigned int theSlot) = 0;
    virtual void UnloadAllSounds() = 0;
    virtual void DeleteAllInstances() = 0;
    virtual double GetMixerVolume() = 0;
    virtual void SetMixerVolume(double theVolume) = 0;
    virtual void Flush() = 0;
    virtual void AttachWindow(HWND theWindow, bool theFlag) = 0;
    virtual void StopAllInstances() = 0;
    virtual int FindFreeSoundId() = 0;
    virtual int CountLoadedSounds() = 0;
};
}
