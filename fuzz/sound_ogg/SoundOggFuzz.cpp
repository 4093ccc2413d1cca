// The sound manager's .ogg reader over arbitrary bytes.
#include "fuzz/SoundFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzSoundFile(data, size, "sound.ogg", &Vesk::DSoundManager::LoadOggFile);
}
