#include "framework/services/TwisterRandom.h"

namespace Vesk
{
namespace
{
constexpr int kWords = 624;
constexpr int kShift = 397;
constexpr unsigned int kDefaultSeed = 4357;
}

TwisterRandom gTwisterRandom;

TwisterRandom::TwisterRandom()
{
    Seed(kDefaultSeed);
}

void TwisterRandom::Seed(unsigned int theSeed)
{
    mState[0] = theSeed == 0 ? kDefaultSeed : theSeed;
    for (int i = 1; i < kWords; ++i)
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    mPosition = kWords;
}

int TwisterRandom::Next()
{
    if (mPosition >= kWords)
    {
        for (int k = 0; k < kWords; ++k)
        {
            uint32_t y = (mState[k] & 0x80000000u) | (mState[(k + 1) % kWords] & 0x7FFFFFFFu);
            mState[k] = mState[(k + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        mPosition = 0;
    }
    uint32_t y = mState[mPosition++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return static_cast<int>(y & 0x7FFFFFFFu);
}
}
