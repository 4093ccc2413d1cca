#pragma once
#include <windows.h>
namespace Vesk { class SoundInstance; class SoundManager { public: virtual ~SoundManager(){}
 virtual double GetMixerVolume()=0; virtual void SetMixerVolume(double)=0; virtual void SetEffectsVolume(double)=0;
 virtual void StopAllInstances()=0; virtual SoundInstance* NewSoundInstance(int)=0; virtual void AttachWindow(HWND,bool)=0; }; }
