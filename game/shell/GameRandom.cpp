#include "game/shell/GameRandom.h"

#include <cmath>
#include <cstdio>
#include <cstring>

uint32_t gGameRandomState = 93136753u;
uint32_t gRuntimeRandState = 1u;

static char gThousandsText[32];

uint32_t GameRandom()
{
    uint32_t s = gGameRandomState;
    s = (s & 1u) * 1588635695u - (s >> 1) * 1117695901u;
    gGameRandomState = s;
    return s;
}

void SeedGameRandom(uint32_t seed)
{
    gGameRandomState = seed;
}

int RandomInRange(int hi, int lo)
{
    uint32_t r = GameRandom();
    if (hi < lo)
        return lo;
    uint32_t span = (uint32_t)((int64_t)hi - lo + 1);
    if (span == 0) // the whole int range
        return (int)r;
    return (int)((int64_t)lo + (r % span));
}

// The Windows runtime's linear congruential generator, so a seed gives the
// same numbers here as in the recorded runs.
int RuntimeRand()
{
    gRuntimeRandState = gRuntimeRandState * 214013u + 2531011u;
    return (int)((gRuntimeRandState >> 16) & 0x7fff);
}

void SeedRuntimeRand(uint32_t seed)
{
    gRuntimeRandState = seed;
}

void ShuffleIndices(int count, int* out)
{
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        out[i] = i;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i)
        {
            int j = RuntimeRand() % count;
            int t = out[i];
            out[i] = out[j];
            out[j] = t;
        }
}

const char* FormatThousands(unsigned value)
{
    char digits[20];
    snprintf(digits, sizeof digits, "%u", value);
    int length = (int)strlen(digits);
    int o = 0;
    for (int i = 0; i < length; ++i)
    {
        int after = length - i;
        if (i > 0 && after % 3 == 0)
            gThousandsText[o++] = ',';
        gThousandsText[o++] = digits[i];
    }
    gThousandsText[o] = 0;
    return gThousandsText;
}

int AngleToQuadrant(float radians)
{
    const long double pi = 3.1415927410125732L;
    int d = (int)((long double)radians * -180.0L / pi);
    int b = 90 - d;
    if (b >= 360)
        b -= 360;
    if (b < 0)
        b += 360;
    return (b - 45) / 90 + 1;
}

float CenterOffset(float a, float b)
{
    return a - b / 2;
}

float FCos(float radians)
{
    return (float)cos(radians);
}

float FSin(float radians)
{
    return (float)sin(radians);
}

float FAbs(float x)
{
    return (float)fabs(x);
}

float FSqrt(float x)
{
    return (float)sqrt(x);
}

float FAtan2(float y, float x)
{
    return (float)atan2(y, x);
}

float FAtan2Fwd(float y, float x)
{
    return FAtan2(y, x);
}

float FSign(float x)
{
    if (x == 0)
        return 0;
    return x < 0 ? -1.0f : 1.0f;
}
