#include "SigningKey.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace
{
typedef unsigned __int128 Wide;

uint64_t MulMod(uint64_t a, uint64_t b, uint64_t m)
{
    return static_cast<uint64_t>(static_cast<Wide>(a) * b % m);
}

uint64_t PowMod(uint64_t base, uint64_t exponent, uint64_t m)
{
    uint64_t result = 1;
    base %= m;
    for (; exponent != 0; exponent >>= 1)
    {
        if (exponent & 1)
            result = MulMod(result, base, m);
        base = MulMod(base, base, m);
    }
    return result;
}

// Miller-Rabin with the first twelve primes as witnesses: exact far beyond 48 bits.
bool IsPrime(uint64_t n)
{
    static const uint64_t kWitnesses[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    for (uint64_t p : kWitnesses)
    {
        if (n % p == 0)
            return n == p;
    }
    uint64_t d = n - 1;
    int s = 0;
    for (; (d & 1) == 0; d >>= 1)
        ++s;
    for (uint64_t a : kWitnesses)
    {
        uint64_t x = PowMod(a, d, n);
        if (x == 1 || x == n - 1)
            continue;
        bool composite = true;
        for (int r = 1; r < s && composite; ++r)
        {
            x = MulMod(x, x, n);
            composite = x != n - 1;
        }
        if (composite)
            return false;
    }
    return true;
}

std::string Hex(Wide value)
{
    std::string text;
    do
    {
        text.insert(text.begin(), "0123456789ABCDEF"[static_cast<int>(value & 15)]);
        value >>= 4;
    } while (value != 0);
    return text;
}

// The inverse of a modulo m, or 0 when there is none.
Wide Inverse(Wide a, Wide m)
{
    __int128 t = 0, newT = 1;
    __int128 r = static_cast<__int128>(m), newR = static_cast<__int128>(a);
    while (newR != 0)
    {
        __int128 q = r / newR;
        __int128 next = t - q * newT;
        t = newT;
        newT = next;
        next = r - q * newR;
        r = newR;
        newR = next;
    }
    if (r != 1)
        return 0;
    if (t < 0)
        t += static_cast<__int128>(m);
    return static_cast<Wide>(t);
}

bool IsHex(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}
}

bool SigningKey::Read(const std::string& thePath, std::string& theError)
{
    std::ifstream in(thePath);
    if (!in)
    {
        theError = "cannot open key file " + thePath;
        return false;
    }
    std::string line;
    bool haveBuild = false;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::string name, value;
        if (!(fields >> name >> value) || name[0] == '#')
            continue;
        if (name == "modulus")
            mModulus = value;
        else if (name == "exponent")
            mExponent = value;
        else if (name == "private")
            mPrivate = value;
        else if (name == "build" && value.find_first_not_of("0123456789") == std::string::npos && value.size() <= 8)
        {
            mBuild = static_cast<uint32_t>(std::stoul(value));
            haveBuild = true;
        }
    }
    if (mModulus.size() != 24 || !IsHex(mModulus) || mExponent.size() > 2 || !IsHex(mExponent) || !haveBuild)
    {
        theError = "key file " + thePath + " needs a 24-digit modulus, a 2-digit exponent and a build number";
        return false;
    }
    if (!mPrivate.empty() && !IsHex(mPrivate))
    {
        theError = "key file " + thePath + " has a malformed private exponent";
        return false;
    }
    return true;
}

bool SigningKey::Write(const std::string& thePath, std::string& theError) const
{
    std::string temporary = thePath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
        out << "# data-file signing key; the private line signs, the others verify\n"
            << "modulus " << mModulus << "\nexponent " << mExponent << "\n";
        if (!mPrivate.empty())
            out << "private " << mPrivate << "\n";
        char build[16];
        std::snprintf(build, sizeof build, "%08u", mBuild);
        out << "build " << build << "\n";
        if (!out.flush())
        {
            theError = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, thePath, error);
    if (error)
    {
        theError = "cannot replace " + thePath + ": " + error.message();
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

SigningKey SigningKey::Generate(uint32_t theBuild)
{
    const uint64_t kExponent = 0x11;
    std::random_device device;
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    // both primes in [1.5 * 2^47, 2^48): the modulus has exactly 96 bits, so
    // every 94-bit digest lies below it
    auto prime = [&random]() {
        for (;;)
        {
            uint64_t candidate = (random() & ((1ull << 46) - 1)) | (3ull << 46) | 1;
            if (IsPrime(candidate) && (candidate - 1) % kExponent != 0)
                return candidate;
        }
    };
    for (;;)
    {
        uint64_t p = prime();
        uint64_t q = prime();
        if (p == q)
            continue;
        Wide n = static_cast<Wide>(p) * q;
        Wide phi = static_cast<Wide>(p - 1) * (q - 1);
        Wide d = Inverse(kExponent, phi);
        if (d == 0)
            continue;
        SigningKey key;
        key.mModulus = Hex(n);
        key.mExponent = Hex(kExponent);
        key.mPrivate = Hex(d);
        key.mBuild = theBuild;
        return key;
    }
}
