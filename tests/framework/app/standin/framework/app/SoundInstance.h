#pragma once
namespace Vesk { class SoundInstance { public: virtual ~SoundInstance(){} virtual void SetPan(int)=0; virtual bool Play(bool,bool)=0; }; }
