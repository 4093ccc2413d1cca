#include "framework/services/BigInt.h"

#include <cstring>

BigInt::BigInt() : mNegative(false), mLimbs(nullptr), mLength(0), mCapacity(0)
{
}

BigInt::BigInt(int theValue) : mNegative(theValue < 0), mLimbs(new uint16_t[8]), mLength(2), mCapacity(8)
{
    uint32_t magnitude = theValue < 0 ? 0u - static_cast<uint32_t>(theValue) : static_cast<uint32_t>(theValue);
    mLimbs[0] = static_cast<uint16_t>(magnitude);
    mLimbs[1] = static_cast<uint16_t>(magnitude >> 16);
    TrimLeadingZeros();
}

BigInt::BigInt(const BigInt& theOther) : BigInt()
{
    Assign(theOther);
}

BigInt::BigInt(const std::string& theHexText) : BigInt()
{
    for (char c : theHexText)
    {
        uint16_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint16_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint16_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint16_t>(c - 'A' + 10);
        ShiftLeftBits(4);
        if (digit != 0)
            SetLimb(0, static_cast<uint16_t>(LimbAt(0) | digit));
    }
}

BigInt::~BigInt()
{
    delete[] mLimbs;
}

BigInt& BigInt::operator=(const BigInt& theOther)
{
    Assign(theOther);
    return *this;
}

void BigInt::Assign(const BigInt& theOther)
{
    if (this == &theOther)
        return;
    uint16_t* limbs = theOther.mCapacity > 0 ? new uint16_t[static_cast<size_t>(theOther.mCapacity)] : nullptr;
    if (theOther.mLength > 0)
        std::memcpy(limbs, theOther.mLimbs, static_cast<size_t>(theOther.mLength) * sizeof(uint16_t));
    delete[] mLimbs;
    mLimbs = limbs;
    mLength = theOther.mLength;
    mCapacity = theOther.mCapacity;
    mNegative = theOther.mNegative;
}

void BigInt::SetZero()
{
    mLength = 0;
    mNegative = false;
}

bool BigInt::IsNegative() const
{
    return mNegative;
}

bool BigInt::IsOdd() const
{
    return mLength > 0 && (mLimbs[0] & 1);
}

int BigInt::LimbCount() const
{
    return mLength;
}

uint16_t BigInt::TopLimb() const
{
    return mLength > 0 ? mLimbs[mLength - 1] : 0;
}

uint16_t BigInt::LimbAt(int theIndex) const
{
    return theIndex >= 0 && theIndex < mLength ? mLimbs[theIndex] : 0;
}

void BigInt::Grow()
{
    SetCapacity(mCapacity == 0 ? 8 : mCapacity * 2);
}

void BigInt::SetCapacity(int theCapacity)
{
    uint16_t* limbs = new uint16_t[static_cast<size_t>(theCapacity)];
    if (mLength > 0)
        std::memcpy(limbs, mLimbs, static_cast<size_t>(mLength) * sizeof(uint16_t));
    delete[] mLimbs;
    mLimbs = limbs;
    mCapacity = theCapacity;
}

void BigInt::Reserve(int theLimbs)
{
    while (mCapacity < theLimbs)
        Grow();
}

void BigInt::SetLimb(int theIndex, uint16_t theValue)
{
    if (theIndex < 0)
        return;
    if (theIndex >= mLength)
    {
        Reserve(theIndex + 1);
        for (int i = mLength; i < theIndex; ++i)
            mLimbs[i] = 0;
        mLength = theIndex + 1;
    }
    mLimbs[theIndex] = theValue;
}

void BigInt::TrimLeadingZeros()
{
    while (mLength > 0 && mLimbs[mLength - 1] == 0)
        --mLength;
}

int BigInt::BitLength() const
{
    if (mLength == 0)
        return 0;
    int bits = 0;
    for (uint16_t top = TopLimb(); top != 0; top >>= 1)
        ++bits;
    return (mLength - 1) * 16 + bits;
}

int BigInt::CompareMagnitudes(const BigInt& a, const BigInt& b)
{
    if (a.mLength != b.mLength)
        return a.mLength > b.mLength ? 1 : -1;
    for (int i = a.mLength - 1; i >= 0; --i)
    {
        if (a.mLimbs[i] != b.mLimbs[i])
            return a.mLimbs[i] > b.mLimbs[i] ? 1 : -1;
    }
    return 0;
}

bool BigInt::Equals(const BigInt& a, const BigInt& b)
{
    return CompareMagnitudes(a, b) == 0;
}

bool BigInt::IsGreater(const BigInt& a, const BigInt& b)
{
    if (a.mNegative != b.mNegative)
        return !a.mNegative;
    int order = CompareMagnitudes(a, b);
    return a.mNegative ? order < 0 : order > 0;
}

bool BigInt::IsLess(const BigInt& a, const BigInt& b)
{
    return !Equals(b, a) && !IsGreater(a, b);
}

bool BigInt::IsNotGreater(const BigInt& a, const BigInt& b)
{
    return !IsGreater(a, b);
}

BigInt BigInt::Negated(const BigInt& a)
{
    BigInt result(a);
    result.mNegative = !a.mNegative;
    return result;
}

BigInt BigInt::MagnitudeSum(const BigInt& a, const BigInt& b)
{
    int length = a.mLength > b.mLength ? a.mLength : b.mLength;
    BigInt result;
    result.Reserve(length + 1);
    uint32_t carry = 0;
    for (int i = 0; i < length; ++i)
    {
        uint32_t sum = static_cast<uint32_t>(a.LimbAt(i)) + b.LimbAt(i) + carry;
        result.mLimbs[i] = static_cast<uint16_t>(sum);
        carry = sum >> 16;
    }
    result.mLength = length;
    if (carry != 0)
        result.mLimbs[result.mLength++] = static_cast<uint16_t>(carry);
    result.TrimLeadingZeros();
    return result;
}

// |a| - |b| for |a| >= |b|.
BigInt BigInt::MagnitudeDifference(const BigInt& a, const BigInt& b)
{
    int length = a.mLength > b.mLength ? a.mLength : b.mLength;
    BigInt result;
    result.Reserve(length);
    uint32_t borrow = 0;
    for (int i = 0; i < length; ++i)
    {
        uint32_t difference = static_cast<uint32_t>(a.LimbAt(i)) - borrow - b.LimbAt(i);
        result.mLimbs[i] = static_cast<uint16_t>(difference);
        borrow = (difference >> 16) & 1;
    }
    result.mLength = length;
    result.TrimLeadingZeros();
    return result;
}

BigInt BigInt::Sum(const BigInt& a, const BigInt& b)
{
    if (b.mNegative)
        return Difference(a, Negated(b));
    if (a.mNegative)
        return Difference(b, Negated(a));
    return MagnitudeSum(a, b);
}

BigInt BigInt::Difference(const BigInt& a, const BigInt& b)
{
    if (b.mNegative)
        return Sum(a, Negated(b));
    if (a.mNegative)
        return Negated(Sum(Negated(a), b));
    if (IsLess(a, b))
        return Negated(Difference(b, a));
    return MagnitudeDifference(a, b);
}

BigInt BigInt::Product(const BigInt& a, const BigInt& b)
{
    BigInt result;
    for (int i = 0; i < b.mLength; ++i)
    {
        uint32_t w = b.mLimbs[i];
        if (w == 0)
            continue; // a zero partial adds nothing
        BigInt partial;
        partial.Reserve(i + a.mLength + 1);
        for (int k = 0; k < i; ++k)
            partial.mLimbs[k] = 0;
        uint32_t carry = 0;
        for (int j = 0; j < a.mLength; ++j)
        {
            uint32_t product = a.mLimbs[j] * w + carry;
            partial.mLimbs[i + j] = static_cast<uint16_t>(product);
            carry = product >> 16;
        }
        partial.mLength = i + a.mLength;
        if (carry != 0)
            partial.mLimbs[partial.mLength++] = static_cast<uint16_t>(carry);
        partial.TrimLeadingZeros();
        result.AddTo(partial);
    }
    result.mNegative = a.mNegative != b.mNegative;
    return result;
}

void BigInt::DivideWithRemainder(BigInt& theRemainder, const BigInt& theDividend, const BigInt& theDivisor,
                                 BigInt& theQuotient)
{
    // copies first: the outputs may be the inputs
    BigInt dividend(theDividend);
    BigInt divisor(theDivisor);
    BigInt quotient;
    if (divisor.mLength == 0 || IsLess(dividend, divisor))
    {
        theRemainder = dividend;
        theQuotient = quotient;
        return;
    }
    int d = divisor.BitLength();
    int n = dividend.BitLength();
    BigInt remainder(dividend);
    remainder.ShiftRightBits(n - d + 1);
    remainder.mNegative = dividend.mNegative;
    for (int k = n - d; k >= 0; --k)
    {
        remainder.ShiftLeftBits(1);
        if ((dividend.LimbAt(k / 16) >> (k % 16)) & 1)
            remainder.SetLimb(0, static_cast<uint16_t>(remainder.LimbAt(0) | 1));
        if (IsNotGreater(divisor, remainder))
        {
            quotient.SetLimb(k / 16, static_cast<uint16_t>(quotient.LimbAt(k / 16) | (1u << (k % 16))));
            uint32_t borrow = 0;
            for (int i = 0; i < remainder.mLength; ++i)
            {
                uint32_t difference = static_cast<uint32_t>(remainder.mLimbs[i]) - borrow - divisor.LimbAt(i);
                remainder.mLimbs[i] = static_cast<uint16_t>(difference);
                borrow = (difference >> 16) & 1;
            }
            remainder.TrimLeadingZeros();
        }
    }
    quotient.TrimLeadingZeros();
    quotient.mNegative = divisor.mNegative != dividend.mNegative;
    remainder.mNegative = dividend.mNegative;
    theRemainder = remainder;
    theQuotient = quotient;
}

BigInt BigInt::Remainder(const BigInt& a, const BigInt& theModulus)
{
    BigInt remainder, quotient;
    DivideWithRemainder(remainder, a, theModulus, quotient);
    return remainder;
}

void BigInt::ShiftLeftBits(int theCount)
{
    if (theCount < 0)
    {
        ShiftRightBits(theCount == INT32_MIN ? INT32_MAX : -theCount);
        return;
    }
    if (mLength == 0 || theCount == 0)
        return;
    int places = theCount / 16;
    int bits = theCount % 16;
    Reserve(mLength + places + 1);
    if (places > 0)
    {
        std::memmove(mLimbs + places, mLimbs, static_cast<size_t>(mLength) * sizeof(uint16_t));
        for (int i = 0; i < places; ++i)
            mLimbs[i] = 0;
        mLength += places;
    }
    if (bits > 0)
    {
        uint16_t carry = 0;
        for (int i = places; i < mLength; ++i)
        {
            uint16_t limb = mLimbs[i];
            mLimbs[i] = static_cast<uint16_t>((limb << bits) | carry);
            carry = static_cast<uint16_t>(limb >> (16 - bits));
        }
        if (carry != 0)
            mLimbs[mLength++] = carry;
    }
}

BigInt BigInt::ShiftedLeft(const BigInt& a, int theCount)
{
    BigInt result(a);
    result.ShiftLeftBits(theCount);
    return result;
}

void BigInt::ShiftLeftBy(int theCount)
{
    Assign(ShiftedLeft(*this, theCount));
}

void BigInt::ShiftRightBits(int theCount)
{
    if (theCount < 0)
    {
        // -INT_MIN does not exist; no number is that long anyway
        ShiftLeftBits(theCount == INT32_MIN ? INT32_MAX : -theCount);
        return;
    }
    int places = theCount / 16;
    int bits = theCount % 16;
    if (places >= mLength)
    {
        SetZero();
        return;
    }
    if (places > 0)
    {
        std::memmove(mLimbs, mLimbs + places, static_cast<size_t>(mLength - places) * sizeof(uint16_t));
        mLength -= places;
    }
    if (bits > 0)
    {
        for (int i = 0; i < mLength; ++i)
        {
            uint16_t above = i + 1 < mLength ? mLimbs[i + 1] : 0;
            mLimbs[i] = static_cast<uint16_t>((mLimbs[i] >> bits) | (above << (16 - bits)));
        }
    }
    TrimLeadingZeros();
}

BigInt BigInt::ShiftedRight(const BigInt& a)
{
    BigInt result(a);
    result.ShiftRightBits(1);
    return result;
}

void BigInt::Halve()
{
    Assign(ShiftedRight(*this));
}

BigInt BigInt::BitwiseOr(const BigInt& a, const BigInt& b)
{
    int length = a.mLength > b.mLength ? a.mLength : b.mLength;
    BigInt result;
    result.Reserve(length);
    for (int i = 0; i < length; ++i)
        result.mLimbs[i] = static_cast<uint16_t>(a.LimbAt(i) | b.LimbAt(i));
    result.mLength = length;
    result.TrimLeadingZeros();
    return result;
}

void BigInt::OrWith(const BigInt& b)
{
    Assign(BitwiseOr(*this, b));
}

void BigInt::AddTo(const BigInt& b)
{
    Assign(Sum(*this, b));
}

void BigInt::MultiplyBy(const BigInt& b)
{
    Assign(Product(*this, b));
}

BigInt BigInt::ModularPower(const BigInt& theExponent, const BigInt& theModulus) const
{
    BigInt result(1);
    BigInt p(*this);
    BigInt e(theExponent);
    const BigInt zero;
    while (IsLess(zero, e))
    {
        if (e.IsOdd())
            result = Remainder(Product(result, p), theModulus);
        e.Halve();
        p = Remainder(Product(p, p), theModulus);
    }
    return result;
}

const BigInt gSmallPrimes[53] = {3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,
                                 53,  59,  61,  67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109,
                                 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181, 191,
                                 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251};
