#include <gtest/gtest.h>

#include <cstdio>

#include "framework/services/BigInt.h"
#include "framework/services/Md5Digest.h"

namespace
{
std::string Hex(const BigInt& theValue)
{
    if (theValue.LimbCount() == 0)
        return theValue.IsNegative() ? "-0" : "0";
    std::string text = theValue.IsNegative() ? "-" : "";
    char digits[8];
    std::snprintf(digits, sizeof digits, "%x", theValue.TopLimb());
    text += digits;
    for (int i = theValue.LimbCount() - 2; i >= 0; --i)
    {
        std::snprintf(digits, sizeof digits, "%04x", theValue.LimbAt(i));
        text += digits;
    }
    return text;
}

BigInt H(const char* theHex)
{
    return BigInt(std::string(theHex));
}
}

TEST(BigInt, FromTextAndInt)
{
    struct Case
    {
        const char* mText;
        const char* mHex;
    } cases[] = {{"1f", "1f"}, {"1F", "1f"}, {"1 f", "10f"}, {"", "0"}, {"000000012345", "12345"},
                 {"fffffffffffffffffffff", "fffffffffffffffffffff"}};
    for (const Case& c : cases)
        EXPECT_EQ(Hex(H(c.mText)), c.mHex) << c.mText;
    EXPECT_EQ(Hex(BigInt(-5)), "-5");
    EXPECT_EQ(Hex(BigInt(INT32_MIN)), "-80000000");
    EXPECT_EQ(BigInt(0).LimbCount(), 0);
    EXPECT_EQ(H("10000").BitLength(), 17);
    EXPECT_TRUE(BigInt(7).IsOdd());
    EXPECT_FALSE(BigInt().IsOdd());
}

TEST(BigInt, SignedArithmetic)
{
    struct Case
    {
        int mA, mB;
        const char* mSum;
        const char* mDifference;
        const char* mProduct;
    } cases[] = {
        {3, 5, "8", "-2", "f"},     {-3, 5, "2", "-8", "-f"},    {-3, -5, "-8", "2", "f"},
        {-3, 3, "0", "-6", "-9"},   {5, 5, "a", "0", "19"},      {0, -5, "-5", "5", "-0"},
        {0xFFFF, 1, "10000", "fffe", "ffff"},
    };
    for (const Case& c : cases)
    {
        BigInt a(c.mA), b(c.mB);
        EXPECT_EQ(Hex(BigInt::Sum(a, b)), c.mSum) << c.mA << " + " << c.mB;
        EXPECT_EQ(Hex(BigInt::Difference(a, b)), c.mDifference) << c.mA << " - " << c.mB;
        EXPECT_EQ(Hex(BigInt::Product(a, b)), c.mProduct) << c.mA << " * " << c.mB;
    }
    EXPECT_TRUE(BigInt::Equals(BigInt::Product(BigInt(0), BigInt(-5)), BigInt()));
    BigInt one(0xFFFF);
    one.AddTo(BigInt(1));
    EXPECT_EQ(one.LimbCount(), 2);
    EXPECT_EQ(one.LimbAt(0), 0);
    EXPECT_EQ(one.LimbAt(1), 1);
    EXPECT_EQ(Hex(BigInt::Product(H("123456789abcdef0123"), H("fedcba9876543210"))),
              "121fa00ad77d74223588d7800b00ea4e830");
    BigInt m(H("ffffffff"));
    m.MultiplyBy(H("ffffffff"));
    EXPECT_EQ(Hex(m), "fffffffe00000001");
}

TEST(BigInt, Comparisons)
{
    BigInt minus(-5), plus(5);
    EXPECT_TRUE(BigInt::Equals(minus, plus));
    EXPECT_FALSE(BigInt::IsLess(minus, plus));
    EXPECT_TRUE(BigInt::IsGreater(plus, minus));
    EXPECT_TRUE(BigInt::IsGreater(BigInt(-2), BigInt(-7)));
    EXPECT_TRUE(BigInt::IsLess(BigInt(-7), BigInt(-2)));
    EXPECT_TRUE(BigInt::IsLess(BigInt(3), H("10000")));
    EXPECT_TRUE(BigInt::IsNotGreater(BigInt(3), BigInt(3)));
}

TEST(BigInt, Division)
{
    struct Case
    {
        const char* mDividend;
        const char* mDivisor;
        const char* mQuotient;
        const char* mRemainder;
    } cases[] = {
        {"64", "7", "e", "2"},           {"3", "7", "0", "3"},
        {"7", "7", "1", "0"},            {"10000", "2", "8000", "0"},
        {"123456789abcdef0123456789", "fedcba987", "124924924998d0e9", "a14026baa"},
        {"5", "0", "0", "5"},
    };
    for (const Case& c : cases)
    {
        BigInt remainder, quotient;
        BigInt::DivideWithRemainder(remainder, H(c.mDividend), H(c.mDivisor), quotient);
        EXPECT_EQ(Hex(quotient), c.mQuotient) << c.mDividend << " / " << c.mDivisor;
        EXPECT_EQ(Hex(remainder), c.mRemainder) << c.mDividend << " / " << c.mDivisor;
    }
    BigInt same(100);
    BigInt::DivideWithRemainder(same, same, BigInt(7), same); // outputs may alias inputs
    EXPECT_EQ(Hex(same), "e");
}

TEST(BigInt, ShiftsAndOr)
{
    EXPECT_EQ(Hex(BigInt::ShiftedLeft(BigInt(1), 16)), "10000");
    EXPECT_EQ(BigInt::ShiftedLeft(BigInt(1), 16).LimbCount(), 2);
    BigInt half(H("10000"));
    half.Halve();
    EXPECT_EQ(half.LimbCount(), 1);
    EXPECT_EQ(half.LimbAt(0), 0x8000);
    EXPECT_EQ(Hex(BigInt::ShiftedRight(BigInt(1))), "0");
    BigInt big(H("123456789abcdef"));
    big.ShiftRightBits(200);
    EXPECT_EQ(Hex(big), "0");
    BigInt back(H("abc"));
    back.ShiftLeftBits(-4); // a negative count shifts the other way
    EXPECT_EQ(Hex(back), "ab");
    back.ShiftRightBits(-8);
    EXPECT_EQ(Hex(back), "ab00");
    BigInt zero;
    zero.ShiftLeftBits(40);
    EXPECT_EQ(zero.LimbCount(), 0);
    back.ShiftLeftBy(3);
    EXPECT_EQ(Hex(back), "55800");
    EXPECT_EQ(Hex(BigInt::BitwiseOr(BigInt(-0x0F00), H("1000f"))), "10f0f");
    BigInt o(1);
    o.OrWith(H("100000000"));
    EXPECT_EQ(Hex(o), "100000001");
}

TEST(BigInt, ModularPower)
{
    EXPECT_EQ(Hex(BigInt(4).ModularPower(BigInt(13), BigInt(497))), "1bd"); // 445
    EXPECT_EQ(Hex(BigInt(4).ModularPower(BigInt(0), BigInt(497))), "1");
    EXPECT_EQ(Hex(BigInt(4).ModularPower(BigInt(-3), BigInt(497))), "1");
    // 2^127 - 1 is prime: Fermat's little theorem gives 1
    BigInt p(H("7fffffffffffffffffffffffffffffff"));
    EXPECT_EQ(Hex(BigInt(3).ModularPower(BigInt::Difference(p, BigInt(1)), p)), "1");
    EXPECT_EQ(Hex(gSmallPrimes[0]), "3");
    EXPECT_EQ(Hex(gSmallPrimes[52]), "fb");
}

TEST(Md5Digest, RfcVectors)
{
    struct Case
    {
        std::string mInput;
        const char* mDigest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
    {
        for (size_t split : {size_t(0), c.mInput.size() / 3, c.mInput.size()})
        {
            Md5Digest md5;
            md5.Init();
            md5.Update(c.mInput.data(), split);
            md5.Update(c.mInput.data() + split, c.mInput.size() - split);
            uint8_t digest[16];
            md5.Final(digest);
            char text[33];
            for (int i = 0; i < 16; ++i)
                std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
            EXPECT_STREQ(text, c.mDigest) << c.mInput << " split at " << split;
        }
    }
}

TEST(Md5Digest, DigestNumberHas94Bits)
{
    // "abc" digests to 0x900150983cd24fb0d6963f7d28e17f72 (128 bits): its top 94
    EXPECT_EQ(Hex(DigestToBigInt(std::string("abc"))), Hex(BigInt::ShiftedLeft(H("900150983cd24fb0d6963f7d28e17f72"), -34)));
    for (int i = 0; i < 200; ++i)
    {
        std::string input(static_cast<size_t>(i), 'x');
        EXPECT_EQ(DigestToBigInt(input).BitLength(), 94) << i;
    }
}
