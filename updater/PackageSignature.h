// The publisher's signatures on packages: the Source Hash of a manifest
// entry signs the package's address, the File Hash signs the package file.
// A signature text is the hexadecimal RSA signature s of the 64-character
// SHA-256 digest text m: s^e mod n must equal the PKCS#1 v1.5 type-1 block
// 00 01 FF..FF 00 m of the modulus' length. Keys come from the build.
#pragma once

#include <cstdint>
#include <string>

#include "updater/WideCommon.h"

namespace Nimbrel
{
class ContentUpdateInformation;

enum SignatureKey
{
    FILE_SIGNATURE_KEY,
    URI_SIGNATURE_KEY,
};

// Builds both keys once per process (thread-safe).
void LoadFileSignatureKey();
void LoadURISignatureKey();

// The downloaded file's size equals the manifest's and its digest carries
// a valid File Hash.
bool CheckFileSignature(ContentUpdateInformation& information);
// The package address carries a valid Source Hash.
bool CheckURISignature(ContentUpdateInformation& information);

// The core check: does signatureText sign digestText under the key?
bool VerifySignature(SignatureKey key, const VeskCommon::WideString& digestText,
                     const VeskCommon::WideString& signatureText);
} // namespace Nimbrel
