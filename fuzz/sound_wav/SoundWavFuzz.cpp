// The sound manager's .wav reader over arbitrary bytes.
#include "fuzz/SoundFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSoundFile(data, size, "sound.wav", &Vesk::DSoundManager::LoadWavFile);
}
