// The signature rule of signed data files, shared by the check at load time
// and the signing tool: the signed bytes are the 32-bit build constant (low
// byte first) and every byte of the data that is not white space; the
// signature is 24 hexadecimal digits s with s^exponent mod modulus equal to
// the 94-bit MD5 number of those bytes. The key values are settings passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/services/BigInt.h"

namespace Vesk
{
class DataSignature
{
public:
    static constexpr int kSignatureDigits = 24;

    DataSignature(const std::string& theModulusHex, const std::string& theExponentHex, uint32_t theBuildConstant);

    std::string SignedBytes(const void* theData, size_t theCount) const;
    // A text of any length other than 24 fails.
    bool Verify(const void* theData, size_t theCount, const std::string& theSignatureText) const;
    // Reads the signature from theFileName + ".sig" on disk (never from an
    // archive); a missing or short file fails.
    bool VerifyWithSignatureFile(const void* theData, size_t theCount, const std::string& theFileName) const;
    // The 24 digits for the data under the private exponent.
    std::string Sign(const void* theData, size_t theCount, const std::string& thePrivateExponentHex) const;

private:
    BigInt mModulus;
    BigInt mExponent;
    uint32_t mBuildConstant;
};
}
