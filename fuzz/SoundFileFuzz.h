// One input through one of the sound manager's file readers: a bad file is
// no sound, never a crash, a hang or an unbounded allocation.
#pragma once

#include <cstdint>
#include <string>

#include "framework/sound/DSoundManager.h"
#include "fuzz/ScratchFile.h"
#include "platform/directx/mixer/AudioMixer.h"

using SoundFileReader = bool (Vesk::DSoundManager::*)(unsigned int, const std::string&);

inline int FuzzSoundFile(const uint8_t* theData, size_t theSize, const char* theName, SoundFileReader theReader)
{
    static Vesk::DSoundManager* manager = [] {
        AudioHost::SetManualOutput(true);
        return new Vesk::DSoundManager(reinterpret_cast<HWND>(static_cast<uintptr_t>(1)), false);
    }();
    ScratchFile file(theData, theSize, theName);
    if (!file.Written())
        return 0;
    (manager->*theReader)(5, file.Path());
    manager->UnloadSound(5);
    return 0;
}
