#pragma once
namespace Vesk { class MusicInterface { public: virtual ~MusicInterface(){} virtual void SetMusicLevel(double){} virtual void StopAllSongs(){} virtual void StepFades(){} }; }
