#include "framework/services/DataSignature.h"

#include <windows.h>

#include <cctype>
#include <cstdio>

#include "framework/services/Md5Digest.h"

namespace Vesk
{
namespace
{
bool IsWhiteSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string HexDigits(const BigInt& theValue, int theDigits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(theDigits), '0');
    for (int i = 0; i < theDigits; ++i)
    {
        int bit = 4 * i;
        int nibble = (theValue.LimbAt(bit / 16) >> (bit % 16)) & 15;
        text[static_cast<size_t>(theDigits - 1 - i)] = kDigits[nibble];
    }
    return text;
}
}

DataSignature::DataSignature(const std::string& theModulusHex, const std::string& theExponentHex,
                             uint32_t theBuildConstant)
    : mModulus(theModulusHex), mExponent(theExponentHex), mBuildConstant(theBuildConstant)
{
}

std::string DataSignature::SignedBytes(const void* theData, size_t theCount) const
{
    std::string bytes;
    bytes.reserve(theCount + 4);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(mBuildConstant >> (8 * i));
    const unsigned char* data = static_cast<const unsigned char*>(theData);
    for (size_t i = 0; i < theCount; ++i)
    {
        if (!IsWhiteSpace(data[i]))
            bytes += static_cast<char>(data[i]);
    }
    return bytes;
}

bool DataSignature::Verify(const void* theData, size_t theCount, const std::string& theSignatureText) const
{
    // a fixed length also bounds the arithmetic a hostile file can ask for
    if (theSignatureText.size() != static_cast<size_t>(kSignatureDigits) || mModulus.LimbCount() == 0)
        return false;
    for (char c : theSignatureText)
    {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    BigInt digest = DigestToBigInt(SignedBytes(theData, theCount));
    BigInt value = BigInt(theSignatureText).ModularPower(mExponent, mModulus);
    return BigInt::Equals(value, digest);
}

bool DataSignature::VerifyWithSignatureFile(const void* theData, size_t theCount, const std::string& theFileName) const
{
    FILE* file = win_fopen((theFileName + ".sig").c_str(), "rb");
    if (file == nullptr)
        return false;
    char text[kSignatureDigits];
    size_t got = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    if (got != sizeof text)
        return false;
    return Verify(theData, theCount, std::string(text, sizeof text));
}

std::string DataSignature::Sign(const void* theData, size_t theCount, const std::string& thePrivateExponentHex) const
{
    BigInt digest = DigestToBigInt(SignedBytes(theData, theCount));
    return HexDigits(digest.ModularPower(BigInt(thePrivateExponentHex), mModulus), kSignatureDigits);
}
}
