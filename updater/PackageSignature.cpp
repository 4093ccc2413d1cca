#include "updater/PackageSignature.h"

#include <mutex>

#include "NimbrelKeys.h"
#include "framework/services/BigInt.h"
#include "updater/ContentUpdateInformation.h"
#include "updater/Sha256.h"
#include "win32/WinCrtFiles.h"

namespace Nimbrel
{
namespace
{
struct PublicKey
{
    BigInt* mModulus = nullptr;
    BigInt* mExponent = nullptr;
    size_t mHexDigits = 0; // the modulus' length in whole bytes, as hex digits
};

PublicKey gFileKey;
PublicKey gURIKey;
std::once_flag gFileKeyOnce;
std::once_flag gURIKeyOnce;

void BuildKey(PublicKey& key, const char* modulusHex, const char* exponentHex)
{
    key.mModulus = new BigInt(std::string(modulusHex));
    key.mExponent = new BigInt(std::string(exponentHex));
    size_t bits = size_t(key.mModulus->BitLength());
    key.mHexDigits = 2 * ((bits + 7) / 8);
}

bool IsHexText(const VeskCommon::WideString& text)
{
    for (WCHAR c : text)
    {
        bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
        if (!ok)
            return false;
    }
    return true;
}

// The type-1 block 00 01 FF..FF 00 digest-text, as hexadecimal digits.
std::string ExpectedBlockHex(const std::string& digestText, size_t hexDigits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string payload;
    for (unsigned char c : digestText)
    {
        payload += kDigits[c >> 4];
        payload += kDigits[c & 15];
    }
    // At least eight padding bytes, as the block format asks.
    if (hexDigits < payload.size() + 2 * 11)
        return std::string();
    std::string block = "0001";
    block.append(hexDigits - payload.size() - 6, 'F');
    block += "00";
    block += payload;
    return block;
}

const PublicKey& KeyOf(SignatureKey which)
{
    if (which == FILE_SIGNATURE_KEY)
    {
        LoadFileSignatureKey();
        return gFileKey;
    }
    LoadURISignatureKey();
    return gURIKey;
}

// The manifest's Size against the file, before any hashing.
bool FileHasSize(const VeskCommon::WideString& path, int32_t size)
{
    FILE* file = _wfopen(path.c_str(), u"rb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == long(size);
    std::fclose(file);
    return ok;
}

struct KeyCleanup
{
    ~KeyCleanup()
    {
        delete gFileKey.mModulus;
        delete gFileKey.mExponent;
        delete gURIKey.mModulus;
        delete gURIKey.mExponent;
    }
} gKeyCleanup;
} // namespace

void LoadFileSignatureKey()
{
    std::call_once(gFileKeyOnce, [] { BuildKey(gFileKey, NIMBREL_FILE_KEY_MODULUS, NIMBREL_FILE_KEY_EXPONENT); });
}

void LoadURISignatureKey()
{
    std::call_once(gURIKeyOnce, [] { BuildKey(gURIKey, NIMBREL_URI_KEY_MODULUS, NIMBREL_URI_KEY_EXPONENT); });
}

bool VerifySignature(SignatureKey which, const VeskCommon::WideString& digestText,
                     const VeskCommon::WideString& signatureText)
{
    const PublicKey& key = KeyOf(which);
    if (key.mHexDigits == 0 || signatureText.empty() || !IsHexText(signatureText) ||
        signatureText.size() > key.mHexDigits)
        return false;
    bool narrow = true;
    std::string digest = VeskCommon::NarrowText(digestText, &narrow);
    if (!narrow)
        return false;
    std::string expectedHex = ExpectedBlockHex(digest, key.mHexDigits);
    if (expectedHex.empty())
        return false;
    BigInt signature(VeskCommon::NarrowText(signatureText));
    if (!BigInt::IsLess(signature, *key.mModulus))
        return false;
    BigInt recovered = signature.ModularPower(*key.mExponent, *key.mModulus);
    return BigInt::Equals(recovered, BigInt(expectedHex));
}

bool CheckFileSignature(ContentUpdateInformation& information)
{
    VeskCommon::WideString path = VeskCommon::WideFromBstr(information.GetDownloadedFile());
    IContentVersionInformation* version = information.GetVersionInformation();
    if (path.empty() || version == nullptr || !FileHasSize(path, version->GetSize()))
        return false;
    VeskCommon::WideString digestText;
    if (!FileDigestText(path, digestText))
        return false;
    return VerifySignature(FILE_SIGNATURE_KEY, digestText,
                           VeskCommon::WideFromBstr(version->GetFileSignature()));
}

bool CheckURISignature(ContentUpdateInformation& information)
{
    IContentVersionInformation* version = information.GetVersionInformation();
    if (version == nullptr)
        return false;
    // Characters above 255 would fold onto others in the digested bytes.
    bool narrow = true;
    std::string address = VeskCommon::NarrowText(VeskCommon::WideFromBstr(version->GetURI()), &narrow);
    if (!narrow)
        return false;
    Sha256Context context;
    Sha256Init(context);
    Sha256Update(address.data(), uint32_t(address.size()), context);
    uint8_t digest[kSha256DigestSize];
    Sha256Final(digest, context);
    return VerifySignature(URI_SIGNATURE_KEY, DigestHexText(digest),
                           VeskCommon::WideFromBstr(version->GetURISignature()));
}
} // namespace Nimbrel
