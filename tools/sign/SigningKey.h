// A signing key file: "name value" lines for the modulus and the public and
// private exponents (hexadecimal) and the build constant (decimal), and the
// making of a fresh key pair.
#pragma once

#include <cstdint>
#include <string>

struct SigningKey
{
    std::string mModulus;
    std::string mExponent;
    std::string mPrivate;
    uint32_t mBuild = 0;

    // False with theError set when a value is missing or malformed.
    bool Read(const std::string& thePath, std::string& theError);
    // Written to a temporary file beside the path, owner-only, then renamed.
    bool Write(const std::string& thePath, std::string& theError) const;
    // Two random 48-bit primes, public exponent 0x11.
    static SigningKey Generate(uint32_t theBuild);
};
