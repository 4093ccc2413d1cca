#include "framework/services/Fraction.h"

#include <climits>

namespace Vesk
{
void Fraction::SetReduced(int theNumerator, int theDenominator)
{
    // 64-bit: INT_MIN % -1 and INT_MIN / -1 overflow an int
    long long a = theNumerator;
    long long b = theDenominator;
    while (b != 0)
    {
        long long r = a % b;
        a = b;
        b = r;
    }
    if (a == 0)
    {
        mNumerator = 0;
        mDenominator = 0;
        return;
    }
    // a negative divisor flips both signs, which INT_MIN cannot take: then
    // the positive divisor keeps the value
    long long numerator = theNumerator / a;
    long long denominator = theDenominator / a;
    if (numerator > INT_MAX || denominator > INT_MAX)
    {
        numerator = -numerator;
        denominator = -denominator;
    }
    mNumerator = static_cast<int>(numerator);
    mDenominator = static_cast<int>(denominator);
}
}
