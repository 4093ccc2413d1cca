// The sound manager's wav reader over arbitrary bytes: a bad file is no
// sound, never a crash, a hang or an unbounded allocation.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/app/DSoundManager.h"
#include "fuzz/ScratchFile.h"
#include "platform/directx/mixer/AudioMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Vesk::DSoundManager* manager = [] {
        AudioHost::SetManualOutput(true);
        return new Vesk::DSoundManager(reinterpret_cast<HWND>(static_cast<uintptr_t>(1)), false);
    }();
    ScratchFile file(data, size, "sound.wav");
    if (!file.Written())
        return 0;
    manager->LoadWavFile(5, file.Path());
    manager->UnloadSound(5);
    return 0;
}
