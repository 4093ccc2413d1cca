// Signatures made with this build tree's test keys (whose public halves the
// library under test was built with). Results are cached: a signature
// takes a fraction of a second.
#pragma once

#include <map>
#include <string>

#include "NimbrelTestKeys.h"
#include "tools/nimbrel-sign/NimbrelSigner.h"

namespace TestSigning
{
inline const NimbrelSigner::PrivateKey& FileKey()
{
    static const NimbrelSigner::PrivateKey key = {
        NIMBREL_TEST_FILE_KEY_MODULUS,   "10001", NIMBREL_TEST_FILE_KEY_PRIME1, NIMBREL_TEST_FILE_KEY_PRIME2,
        NIMBREL_TEST_FILE_KEY_EXPONENT1, NIMBREL_TEST_FILE_KEY_EXPONENT2, NIMBREL_TEST_FILE_KEY_COEFFICIENT};
    return key;
}

inline const NimbrelSigner::PrivateKey& URIKey()
{
    static const NimbrelSigner::PrivateKey key = {
        NIMBREL_TEST_URI_KEY_MODULUS,   "10001", NIMBREL_TEST_URI_KEY_PRIME1, NIMBREL_TEST_URI_KEY_PRIME2,
        NIMBREL_TEST_URI_KEY_EXPONENT1, NIMBREL_TEST_URI_KEY_EXPONENT2, NIMBREL_TEST_URI_KEY_COEFFICIENT};
    return key;
}

inline std::string Sign(const std::string& bytes, const NimbrelSigner::PrivateKey& key)
{
    static std::map<std::pair<std::string, std::string>, std::string> cache;
    std::string digest = NimbrelSigner::DigestTextOfBytes(bytes);
    auto slot = std::make_pair(digest, key.mModulus);
    auto found = cache.find(slot);
    if (found == cache.end())
        found = cache.emplace(slot, NimbrelSigner::SignDigestText(digest, key)).first;
    return found->second;
}
} // namespace TestSigning
