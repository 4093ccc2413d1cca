// A signed arbitrary-precision integer (sign and magnitude, 16-bit limbs,
// least significant first), sized for the public-key arithmetic of the
// data-file signature check. Depends on nothing else of the framework, so
// the content-update library builds this very file too.
#pragma once

#include <cstdint>
#include <string>

class BigInt
{
public:
    BigInt();
    BigInt(int theValue);
    BigInt(const BigInt& theOther);
    // Hexadecimal digits; any other character counts as a zero digit.
    explicit BigInt(const std::string& theHexText);
    virtual ~BigInt();
    BigInt& operator=(const BigInt& theOther);

    void Assign(const BigInt& theOther);
    void SetZero();
    bool IsNegative() const;
    bool IsOdd() const;
    int LimbCount() const;
    uint16_t TopLimb() const;
    uint16_t LimbAt(int theIndex) const;
    void SetLimb(int theIndex, uint16_t theValue);
    void TrimLeadingZeros();
    int BitLength() const;

    // Equals compares magnitudes only; the others are signed.
    static bool Equals(const BigInt& a, const BigInt& b);
    static bool IsGreater(const BigInt& a, const BigInt& b);
    static bool IsLess(const BigInt& a, const BigInt& b);
    static bool IsNotGreater(const BigInt& a, const BigInt& b);

    static BigInt Negated(const BigInt& a);
    static BigInt Sum(const BigInt& a, const BigInt& b);
    static BigInt Difference(const BigInt& a, const BigInt& b);
    static BigInt Product(const BigInt& a, const BigInt& b);
    // A zero divisor gives quotient 0 and the dividend as remainder.
    static void DivideWithRemainder(BigInt& theRemainder, const BigInt& theDividend, const BigInt& theDivisor,
                                    BigInt& theQuotient);
    static BigInt Remainder(const BigInt& a, const BigInt& theModulus);

    // Shifts move the magnitude; a negative count shifts the other way.
    void ShiftLeftBits(int theCount);
    static BigInt ShiftedLeft(const BigInt& a, int theCount);
    void ShiftLeftBy(int theCount);
    void ShiftRightBits(int theCount);
    static BigInt ShiftedRight(const BigInt& a);
    void Halve();

    static BigInt BitwiseOr(const BigInt& a, const BigInt& b);
    void OrWith(const BigInt& b);
    void AddTo(const BigInt& b);
    void MultiplyBy(const BigInt& b);

    // this ^ exponent mod modulus; an exponent of zero or below gives 1.
    BigInt ModularPower(const BigInt& theExponent, const BigInt& theModulus) const;

    void Grow();
    void SetCapacity(int theCapacity);

private:
    void Reserve(int theLimbs);
    static int CompareMagnitudes(const BigInt& a, const BigInt& b);
    static BigInt MagnitudeSum(const BigInt& a, const BigInt& b);
    static BigInt MagnitudeDifference(const BigInt& a, const BigInt& b);

    bool mNegative;
    uint16_t* mLimbs;
    int mLength;
    int mCapacity;
};

// The odd primes from 3 to 251.
extern const BigInt gSmallPrimes[53];
