// The sound manager's wav reader over arbitrary bytes: a bad file is no
// sound, never a crash, a hang or an unbounded allocation.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/app/DSoundManager.h"
#include "platform/directx/mixer/AudioMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Vesk::DSoundManager* manager = [] {
        AudioHost::SetManualOutput(true);
        return new Vesk::DSoundManager(reinterpret_cast<HWND>(static_cast<uintptr_t>(1)), false);
    }();
    static const std::string path = "/tmp/quobble-fuzz-sound-" + std::to_string(getpid()) + ".wav";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    manager->LoadWavFile(5, path);
    manager->UnloadSound(5);
    std::remove(path.c_str());
    return 0;
}
