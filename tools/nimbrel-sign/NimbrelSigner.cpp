#include "tools/nimbrel-sign/NimbrelSigner.h"

#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "framework/services/BigInt.h"
#include "updater/Sha256.h"

namespace NimbrelSigner
{
namespace
{
const char kDigits[] = "0123456789ABCDEF";

std::string HexOf(const BigInt& value)
{
    std::string hex;
    for (int i = value.LimbCount() - 1; i >= 0; --i)
    {
        uint16_t limb = value.LimbAt(i);
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += kDigits[(limb >> shift) & 15];
    }
    size_t first = hex.find_first_not_of('0');
    return first == std::string::npos ? "0" : hex.substr(first);
}

// The non-negative residue; the remainder of a negative number is taken
// on its magnitude, since BigInt's own remainder does not reduce those.
BigInt Mod(const BigInt& a, const BigInt& m)
{
    if (!a.IsNegative() || a.LimbCount() == 0)
        return BigInt::Remainder(a, m);
    BigInt r = BigInt::Remainder(BigInt::Negated(a), m);
    return r.LimbCount() == 0 ? r : BigInt::Difference(m, r);
}

BigInt RandomOdd(int bits, std::random_device& random)
{
    std::string hex;
    for (int i = 0; i < bits / 4; ++i)
        hex += kDigits[random() & 15];
    hex[0] = kDigits[8 | (random() & 7)]; // top bit set: the product has full length
    hex.back() = kDigits[(random() & 14) | 1];
    return BigInt(hex);
}

bool IsProbablePrime(const BigInt& n, std::random_device& random)
{
    for (const BigInt& small : gSmallPrimes)
    {
        BigInt r = BigInt::Remainder(n, small);
        if (r.LimbCount() == 0)
            return BigInt::Equals(n, small);
    }
    BigInt one(1), minusOne = BigInt::Difference(n, one), d = minusOne;
    int s = 0;
    while (!d.IsOdd())
    {
        d.Halve();
        ++s;
    }
    for (int round = 0; round < 24; ++round)
    {
        BigInt a = Mod(RandomOdd(64, random), minusOne);
        if (BigInt::IsLess(a, BigInt(2)))
            a = BigInt(2);
        BigInt x = a.ModularPower(d, n);
        if (BigInt::Equals(x, one) || BigInt::Equals(x, minusOne))
            continue;
        bool composite = true;
        for (int i = 1; i < s && composite; ++i)
        {
            x = Mod(BigInt::Product(x, x), n);
            composite = !BigInt::Equals(x, minusOne);
        }
        if (composite)
            return false;
    }
    return true;
}

// a^-1 mod m by the extended Euclidean algorithm; zero when none exists.
BigInt Inverse(const BigInt& a, const BigInt& m)
{
    BigInt r0 = m, r1 = Mod(a, m), t0(0), t1(1);
    while (r1.LimbCount() > 0)
    {
        BigInt remainder, quotient;
        BigInt::DivideWithRemainder(remainder, r0, r1, quotient);
        BigInt t2 = BigInt::Difference(t0, BigInt::Product(quotient, t1));
        r0 = r1;
        r1 = remainder;
        t0 = t1;
        t1 = t2;
    }
    if (!BigInt::Equals(r0, BigInt(1)))
        return BigInt();
    return Mod(t0, m);
}
} // namespace

bool ReadKeyFile(const std::string& path, PrivateKey& key)
{
    std::ifstream in(path);
    std::map<std::string, std::string> fields;
    std::string line;
    while (std::getline(in, line))
    {
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    key = {fields["n"], fields["e"], fields["p"], fields["q"], fields["dp"], fields["dq"], fields["qinv"]};
    return !key.mModulus.empty() && !key.mPrime1.empty() && !key.mPrime2.empty() && !key.mExponent1.empty() &&
           !key.mExponent2.empty() && !key.mCoefficient.empty();
}

bool WriteKeyFile(const std::string& path, const PrivateKey& key)
{
    std::ofstream out(path, std::ios::trunc);
    out << "n=" << key.mModulus << "\ne=" << key.mPublicExponent << "\np=" << key.mPrime1
        << "\nq=" << key.mPrime2 << "\ndp=" << key.mExponent1 << "\ndq=" << key.mExponent2
        << "\nqinv=" << key.mCoefficient << "\n";
    return bool(out.flush());
}

PrivateKey GenerateKey(int bits)
{
    std::random_device random;
    BigInt e(65537), one(1);
    for (;;)
    {
        BigInt p, q;
        do
            p = RandomOdd(bits / 2, random);
        while (!IsProbablePrime(p, random));
        do
            q = RandomOdd(bits / 2, random);
        while (BigInt::Equals(p, q) || !IsProbablePrime(q, random));
        BigInt pm = BigInt::Difference(p, one), qm = BigInt::Difference(q, one);
        BigInt dp = Inverse(e, pm), dq = Inverse(e, qm), qinv = Inverse(q, p);
        if (dp.LimbCount() == 0 || dq.LimbCount() == 0 || qinv.LimbCount() == 0)
            continue;
        return {HexOf(BigInt::Product(p, q)), "10001", HexOf(p), HexOf(q), HexOf(dp), HexOf(dq), HexOf(qinv)};
    }
}

std::string SignDigestText(const std::string& digestText, const PrivateKey& key)
{
    BigInt n(key.mModulus);
    size_t hexDigits = 2 * ((size_t(n.BitLength()) + 7) / 8);
    std::string payload;
    for (unsigned char c : digestText)
    {
        payload += kDigits[c >> 4];
        payload += kDigits[c & 15];
    }
    if (hexDigits < payload.size() + 22)
        return std::string();
    std::string block = "0001" + std::string(hexDigits - payload.size() - 6, 'F') + "00" + payload;
    BigInt m(block), p(key.mPrime1), q(key.mPrime2);
    // Chinese remainder: two half-size powers instead of one full one.
    BigInt m1 = Mod(m, p).ModularPower(BigInt(key.mExponent1), p);
    BigInt m2 = Mod(m, q).ModularPower(BigInt(key.mExponent2), q);
    // m1 + p - (m2 mod p) stays positive, so no negative remainder arises.
    BigInt difference = BigInt::Difference(BigInt::Sum(m1, p), Mod(m2, p));
    BigInt h = Mod(BigInt::Product(BigInt(key.mCoefficient), difference), p);
    return HexOf(BigInt::Sum(m2, BigInt::Product(h, q)));
}

std::string DigestTextOfBytes(const std::string& bytes)
{
    Nimbrel::Sha256Context context;
    Nimbrel::Sha256Init(context);
    Nimbrel::Sha256Update(bytes.data(), uint32_t(bytes.size()), context);
    uint8_t digest[Nimbrel::kSha256DigestSize];
    Nimbrel::Sha256Final(digest, context);
    std::u16string text = Nimbrel::DigestHexText(digest);
    return std::string(text.begin(), text.end());
}

std::string DigestTextOfFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    return DigestTextOfBytes(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}
} // namespace NimbrelSigner
