// The MT19937 generator behind RandomValue and SeedRandom: results are the
// tempered 32-bit word with its top bit cleared; a seed of 0 counts as 4357.
#pragma once

#include <cstdint>

namespace Vesk
{
class TwisterRandom
{
public:
    TwisterRandom();
    void Seed(unsigned int theSeed);
    int Next();

private:
    uint32_t mState[624];
    int mPosition;
};

// The process-wide generator; not locked, used from the main thread.
extern TwisterRandom gTwisterRandom;
}
