// The publisher's side of the package signatures: RSA private keys (kept as
// hexadecimal text), signing the SHA-256 digest text of a package file or
// address with the PKCS#1 v1.5 type-1 block, and key-pair generation.
#pragma once

#include <string>

namespace NimbrelSigner
{
struct PrivateKey
{
    std::string mModulus, mPublicExponent, mPrime1, mPrime2, mExponent1, mExponent2, mCoefficient;
};

// "name=HEX" lines: n, e, p, q, dp, dq, qinv.
bool ReadKeyFile(const std::string& path, PrivateKey& key);
bool WriteKeyFile(const std::string& path, const PrivateKey& key);
// bits of modulus, public exponent 65537; random from std::random_device.
PrivateKey GenerateKey(int bits);

// Hexadecimal signature of a 64-character digest text; empty when the key
// is too short for the block.
std::string SignDigestText(const std::string& digestText, const PrivateKey& key);
std::string DigestTextOfBytes(const std::string& bytes);
// Empty when the file cannot be read.
std::string DigestTextOfFile(const std::string& path);
} // namespace NimbrelSigner
