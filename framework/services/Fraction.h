// A reduced fraction, numerator then denominator; the display keeps its
// aspect ratios in it.
#pragma once

namespace Vesk
{
class Fraction
{
public:
    Fraction() = default;
    // Both divided by their greatest common divisor (n/0 gives 1/0, 0/d gives
    // 0/1, 0/0 is kept as 0/0).
    void SetReduced(int theNumerator, int theDenominator);

    int mNumerator = 1;
    int mDenominator = 1;
};
}
