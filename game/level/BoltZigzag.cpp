#include "game/level/BoltZigzag.h"

#include "game/shell/GameRandom.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr float kUnset = 999.0f;
}

int BoltZigzag::PointCount(float theLength)
{
    int n = static_cast<int>((std::fabs(theLength) + 1.0f) / kStep);
    if (n % 2 != 0)
        ++n;
    // Entries n and n + 1 are cleared after the pass, so n stays below 159.
    return n > kMaxPoints - 2 ? kMaxPoints - 2 : n;
}

void BoltZigzag::LayOffsets(float* theOffsets, int theCount)
{
    int n = theCount < 0 ? 0 : (theCount > kMaxPoints - 2 ? kMaxPoints - 2 : theCount);
    for (int i = 0; i < n; ++i)
        theOffsets[i] = kUnset;
    if (n >= 2)
    {
        theOffsets[0] = 0;
        theOffsets[n - 1] = 0;
        float aAmplitude = 1.0f;
        bool aUnsetLeft = true;
        while (aUnsetLeft)
        {
            aUnsetLeft = false;
            int i = 0;
            while (i < n - 1)
            {
                int j = i + 1;
                while (j < n && theOffsets[j] == kUnset)
                    ++j;
                if (j >= n)
                    break;
                if (j - i > 1)
                {
                    int aSpread = static_cast<int>(100 * aAmplitude);
                    int r = static_cast<int>(GameRandom() % static_cast<unsigned>(2 * aSpread + 1)) - aSpread;
                    int aMid = i + (j - i) / 2;
                    theOffsets[aMid] = (theOffsets[i] + theOffsets[j]) / 2 + r / 100.0f;
                    if (aMid - i > 1 || j - aMid > 1)
                        aUnsetLeft = true;
                }
                i = j;
            }
            aAmplitude /= 1.15f;
        }
    }
    for (int k : {0, n - 1, n, n + 1})
        if (k >= 0)
            theOffsets[k] = 0;
}
