// A signed data file and its ".sig" beside it from one input: byte 0 gives
// the length of the signature file's bytes that follow, the rest is the
// data. The key is a fixed public test modulus: only the reading and the
// arithmetic are under test.
#include <algorithm>
#include <cstdint>

#include "framework/services/DataSignature.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const Vesk::DataSignature rule("E3A1C5B7D9F10325476B8CA1", "10001", 20070423u);
    size_t signatureBytes = std::min<size_t>(size - 1, data[0]);
    const uint8_t* body = data + 1 + signatureBytes;
    size_t bodySize = size - 1 - signatureBytes;
    ScratchFile file(body, bodySize, "signed.xml");
    ScratchFile signature(data + 1, signatureBytes, "signed.xml.sig");
    if (!file.Written() || !signature.Written())
        return 0;
    rule.VerifyWithSignatureFile(body, bodySize, file.Path());
    rule.SignedBytes(body, bodySize);
    return 0;
}
