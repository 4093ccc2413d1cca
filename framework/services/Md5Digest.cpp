#include "framework/services/Md5Digest.h"

#include <cstring>

namespace
{
constexpr int kSignatureBits = 94;

constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                             5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                             4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                             6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

uint32_t RotateLeft(uint32_t theValue, int theCount)
{
    return (theValue << theCount) | (theValue >> (32 - theCount));
}
}

void Md5Digest::Init()
{
    mState[0] = 0x67452301;
    mState[1] = 0xefcdab89;
    mState[2] = 0x98badcfe;
    mState[3] = 0x10325476;
    mBitCount[0] = 0;
    mBitCount[1] = 0;
}

void Md5Digest::Transform(const uint8_t theBlock[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = static_cast<uint32_t>(theBlock[4 * i]) | (static_cast<uint32_t>(theBlock[4 * i + 1]) << 8) |
                   (static_cast<uint32_t>(theBlock[4 * i + 2]) << 16) |
                   (static_cast<uint32_t>(theBlock[4 * i + 3]) << 24);
    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    for (int i = 0; i < 64; ++i)
    {
        uint32_t f;
        int g;
        if (i < 16)
        {
            f = (b & c) | (~b & d);
            g = i;
        }
        else if (i < 32)
        {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        }
        else if (i < 48)
        {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        }
        else
        {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t next = b + RotateLeft(a + f + kSines[i] + words[g], kShifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
}

void Md5Digest::Update(const void* theBytes, size_t theCount)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(theBytes);
    size_t used = (mBitCount[0] >> 3) & 63;
    uint64_t bits = ((static_cast<uint64_t>(mBitCount[1]) << 32) | mBitCount[0]) + static_cast<uint64_t>(theCount) * 8;
    mBitCount[0] = static_cast<uint32_t>(bits);
    mBitCount[1] = static_cast<uint32_t>(bits >> 32);
    size_t at = 0;
    if (used > 0)
    {
        size_t take = 64 - used < theCount ? 64 - used : theCount;
        std::memcpy(mBlock + used, bytes, take);
        at = take;
        if (used + take < 64)
            return;
        Transform(mBlock);
    }
    for (; at + 64 <= theCount; at += 64)
        Transform(bytes + at);
    if (at < theCount)
        std::memcpy(mBlock, bytes + at, theCount - at);
}

void Md5Digest::Final(uint8_t theDigest[16])
{
    uint8_t length[8];
    for (int i = 0; i < 4; ++i)
    {
        length[i] = static_cast<uint8_t>(mBitCount[0] >> (8 * i));
        length[4 + i] = static_cast<uint8_t>(mBitCount[1] >> (8 * i));
    }
    size_t used = (mBitCount[0] >> 3) & 63;
    size_t padding = used < 56 ? 56 - used : 120 - used;
    static const uint8_t kPadding[64] = {0x80};
    Update(kPadding, padding);
    Update(length, 8);
    for (int i = 0; i < 16; ++i)
        theDigest[i] = static_cast<uint8_t>(mState[i / 4] >> (8 * (i % 4)));
}

BigInt DigestToBigInt(const void* theBytes, size_t theCount)
{
    Md5Digest md5;
    md5.Init();
    md5.Update(theBytes, theCount);
    uint8_t digest[16];
    md5.Final(digest);
    BigInt number;
    for (uint8_t byte : digest)
    {
        number.ShiftLeftBits(8);
        number.AddTo(BigInt(static_cast<int>(byte)));
    }
    // a digest with leading zero bits has fewer than 94: it moves up instead
    // of by a negative count
    number.ShiftRightBits(number.BitLength() - kSignatureBits);
    return number;
}

BigInt DigestToBigInt(const std::string& theBytes)
{
    return DigestToBigInt(theBytes.data(), theBytes.size());
}
