// The game's sound effects: 98 short 16-bit mono PCM WAV files, 22050
// samples a second, synthesised from tones, sweeps and filtered noise so
// that each fits its name; the looping ones end where they began.
#pragma once

#include <string>
#include <vector>

struct SoundSpec
{
    std::string mId;   // manifest id without the SOUND_ prefix
    std::string mFile; // file stem below sounds/
};

class SoundSynth
{
public:
    static const int kRate = 22050;
    // The "SoundFX" group in manifest order: entry k plays as sound k.
    static const std::vector<SoundSpec>& Sounds();
    static std::string MakeWav(const std::string& theId);
    static std::string Manifest();
    static std::string WavFile(const std::vector<float>& theSamples);
};
