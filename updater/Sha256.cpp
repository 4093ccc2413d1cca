#include "updater/Sha256.h"

#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define NIMBREL_SHA_EXTENSIONS 1
#endif

#include "win32/WinCrtFiles.h"

namespace Nimbrel
{
namespace
{
const uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

inline uint32_t Rotate(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// The standard's 64 rounds over whole 64-byte blocks.
void CompressPortable(uint32_t hash[8], const uint8_t* data, size_t blocks)
{
    for (; blocks > 0; --blocks, data += 64)
    {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
        {
            const uint8_t* p = data + 4 * i;
            w[i] = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        }
        for (int i = 16; i < 64; ++i)
        {
            uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = hash[0], b = hash[1], c = hash[2], d = hash[3];
        uint32_t e = hash[4], f = hash[5], g = hash[6], h = hash[7];
        for (int i = 0; i < 64; ++i)
        {
            uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) +
                          kRoundConstants[i] + w[i];
            uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        hash[0] += a;
        hash[1] += b;
        hash[2] += c;
        hash[3] += d;
        hash[4] += e;
        hash[5] += f;
        hash[6] += g;
        hash[7] += h;
    }
}

#ifdef NIMBREL_SHA_EXTENSIONS
// The same rounds on the processor's SHA extensions. The state is kept as
// the (A,B,E,F) and (C,D,G,H) halves those instructions work on.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithExtensions(uint32_t hash[8], const uint8_t* data,
                                                                         size_t blocks)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hash)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hash + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += 64)
    {
        const __m128i savedAbef = abef, savedCdgh = cdgh;
        __m128i w[16];
        for (int g = 0; g < 16; ++g)
        {
            if (g < 4)
                w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteSwap);
            else
                w[g] = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w[g - 4], w[g - 3]),
                                                          _mm_alignr_epi8(w[g - 1], w[g - 2], 4)),
                                            w[g - 1]);
            __m128i message = _mm_add_epi32(
                w[g], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * g)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
        }
        abef = _mm_add_epi32(abef, savedAbef);
        cdgh = _mm_add_epi32(cdgh, savedCdgh);
    }
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hash), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hash + 4), _mm_alignr_epi8(dchg, feba, 8));
}

bool HaveExtensions()
{
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29)) != 0;
}
#endif

void CompressBlocks(uint32_t hash[8], const uint8_t* data, size_t blocks)
{
#ifdef NIMBREL_SHA_EXTENSIONS
    static const bool extensions = HaveExtensions();
    if (extensions)
    {
        CompressWithExtensions(hash, data, blocks);
        return;
    }
#endif
    CompressPortable(hash, data, blocks);
}
} // namespace

void Sha256CompressPortable(uint32_t hash[8], const uint8_t* data, size_t blocks)
{
    CompressPortable(hash, data, blocks);
}

void Sha256CompressBlocks(uint32_t hash[8], const uint8_t* data, size_t blocks)
{
    CompressBlocks(hash, data, blocks);
}

void Sha256Init(Sha256Context& context)
{
    static const uint32_t kInitial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    context.mCount[0] = context.mCount[1] = 0;
    std::memcpy(context.mHash, kInitial, sizeof(kInitial));
    std::memset(context.mBlock, 0, sizeof(context.mBlock));
}

void Sha256Update(const void* bytes, uint32_t length, Sha256Context& context)
{
    if (length == 0)
        return;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    uint32_t used = context.mCount[0] & 63;
    uint32_t low = context.mCount[0] + length;
    if (low < context.mCount[0])
        ++context.mCount[1];
    context.mCount[0] = low;
    if (used > 0)
    {
        uint32_t take = 64 - used < length ? 64 - used : length;
        std::memcpy(context.mBlock + used, in, take);
        used += take;
        in += take;
        length -= take;
        if (used < 64)
            return;
        CompressBlocks(context.mHash, context.mBlock, 1);
    }
    // Whole blocks straight from the input; only a tail is buffered.
    CompressBlocks(context.mHash, in, length / 64);
    in += length & ~63u;
    if ((length & 63) != 0)
        std::memcpy(context.mBlock, in, length & 63);
}

void Sha256Final(uint8_t digest[kSha256DigestSize], Sha256Context& context)
{
    uint32_t used = context.mCount[0] & 63;
    uint64_t bits = ((uint64_t(context.mCount[1]) << 32) | context.mCount[0]) * 8;
    context.mBlock[used++] = 0x80;
    if (used > 56)
    {
        std::memset(context.mBlock + used, 0, 64 - used);
        CompressBlocks(context.mHash, context.mBlock, 1);
        used = 0;
    }
    std::memset(context.mBlock + used, 0, 56 - used);
    for (int i = 0; i < 8; ++i)
        context.mBlock[56 + i] = uint8_t(bits >> (56 - 8 * i));
    CompressBlocks(context.mHash, context.mBlock, 1);
    for (int i = 0; i < 8; ++i)
    {
        digest[4 * i] = uint8_t(context.mHash[i] >> 24);
        digest[4 * i + 1] = uint8_t(context.mHash[i] >> 16);
        digest[4 * i + 2] = uint8_t(context.mHash[i] >> 8);
        digest[4 * i + 3] = uint8_t(context.mHash[i]);
    }
}

VeskCommon::WideString DigestHexText(const uint8_t digest[kSha256DigestSize])
{
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    VeskCommon::WideString text;
    text.reserve(2 * kSha256DigestSize);
    for (size_t i = 0; i < kSha256DigestSize; ++i)
    {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}

bool FileDigest(const VeskCommon::WideString& path, uint8_t digest[kSha256DigestSize])
{
    FILE* file = _wfopen(path.c_str(), u"rb");
    if (file == nullptr)
        return false;
    Sha256Context context;
    Sha256Init(context);
    static const size_t kBlock = 16384;
    uint8_t buffer[kBlock];
    bool ok = true;
    for (;;)
    {
        size_t n = std::fread(buffer, 1, kBlock, file);
        Sha256Update(buffer, uint32_t(n), context);
        if (n < kBlock)
        {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (ok)
        Sha256Final(digest, context);
    return ok;
}

bool FileDigestText(const VeskCommon::WideString& path, VeskCommon::WideString& text)
{
    uint8_t digest[kSha256DigestSize];
    if (!FileDigest(path, digest))
        return false;
    text = DigestHexText(digest);
    return true;
}
} // namespace Nimbrel
