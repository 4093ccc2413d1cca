// SHA-256 (FIPS 180-2) for every digest of the content-update library, with
// the upper-case hexadecimal text form the signature checks compare.
#pragma once

#include <cstdint>
#include <string>

#include "updater/WideCommon.h"

namespace Nimbrel
{
struct Sha256Context
{
    uint32_t mCount[2]; // bytes taken in: low word, high word
    uint32_t mHash[8];
    uint8_t mBlock[64];
};

const size_t kSha256DigestSize = 32;

void Sha256Init(Sha256Context& context);
void Sha256Update(const void* bytes, uint32_t length, Sha256Context& context);
void Sha256Final(uint8_t digest[kSha256DigestSize], Sha256Context& context);

// The compression of whole blocks: the portable rounds, and the ones the
// digest uses (the processor's SHA extensions where it has them).
void Sha256CompressPortable(uint32_t hash[8], const uint8_t* data, size_t blocks);
void Sha256CompressBlocks(uint32_t hash[8], const uint8_t* data, size_t blocks);

// 64 characters, "%02X" per byte, first byte first.
VeskCommon::WideString DigestHexText(const uint8_t digest[kSha256DigestSize]);
// Digest of a whole file read in 16 KB blocks; false when it cannot be
// opened or read.
bool FileDigest(const VeskCommon::WideString& path, uint8_t digest[kSha256DigestSize]);
bool FileDigestText(const VeskCommon::WideString& path, VeskCommon::WideString& text);
} // namespace Nimbrel
