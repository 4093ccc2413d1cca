// The MD5 message digest of RFC 1321, and the 94-bit number the data-file
// signature check compares against.
#pragma once

#include <cstdint>
#include <string>

#include "framework/services/BigInt.h"

class Md5Digest
{
public:
    void Init();
    void Update(const void* theBytes, size_t theCount);
    // Writes the 16 digest bytes; the context is spent afterwards.
    void Final(uint8_t theDigest[16]);

private:
    void Transform(const uint8_t theBlock[64]);

    uint32_t mState[4];
    uint32_t mBitCount[2]; // low word first
    uint8_t mBlock[64];
};

// The digest read as a number (first byte most significant), moved so that
// exactly 94 significant bits remain.
BigInt DigestToBigInt(const void* theBytes, size_t theCount);
BigInt DigestToBigInt(const std::string& theBytes);
