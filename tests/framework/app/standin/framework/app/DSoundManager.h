#pragma once
#include "framework/app/SoundManager.h"
namespace Vesk { class DSoundManager : public SoundManager { public: DSoundManager(HWND,bool);
 double GetMixerVolume() override; void SetMixerVolume(double) override; void SetEffectsVolume(double) override;
 void StopAllInstances() override; SoundInstance* NewSoundInstance(int) override; void AttachWindow(HWND,bool) override; }; }
