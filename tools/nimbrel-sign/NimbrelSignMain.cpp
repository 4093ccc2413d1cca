// nimbrel-sign: the publisher's tool for the update library's signatures.
//   nimbrel-sign keygen KEYFILE [BITS]     new key pair (default 2048 bits);
//                                          prints the public half for the build
//   nimbrel-sign sign-file KEYFILE FILE    signature of a package file
//   nimbrel-sign sign-address KEYFILE URI  signature of a package address
//   nimbrel-sign entry FILEKEY URIKEY FILE URI VERSION
//                                          a manifest Platform entry for FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/nimbrel-sign/NimbrelSigner.h"

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: nimbrel-sign keygen KEYFILE [BITS] | sign-file KEYFILE FILE |\n"
                         "       sign-address KEYFILE URI | entry FILEKEY URIKEY FILE URI VERSION\n");
    return 2;
}

bool Load(const char* path, NimbrelSigner::PrivateKey& key)
{
    if (NimbrelSigner::ReadKeyFile(path, key))
        return true;
    std::fprintf(stderr, "nimbrel-sign: %s is not a key file\n", path);
    return false;
}

std::string XmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string command = argv[1];
    NimbrelSigner::PrivateKey key, uriKey;
    if (command == "keygen")
    {
        int bits = argc > 3 ? std::atoi(argv[3]) : 2048;
        if (bits < 1024 || bits % 16 != 0)
        {
            std::fprintf(stderr, "nimbrel-sign: key sizes start at 1024 bits\n");
            return 2;
        }
        key = NimbrelSigner::GenerateKey(bits);
        if (!NimbrelSigner::WriteKeyFile(argv[2], key))
        {
            std::fprintf(stderr, "nimbrel-sign: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("modulus=%s\nexponent=%s\n", key.mModulus.c_str(), key.mPublicExponent.c_str());
        return 0;
    }
    if (command == "sign-file" && argc == 4)
    {
        std::string digest = NimbrelSigner::DigestTextOfFile(argv[3]);
        if (!Load(argv[2], key) || digest.empty())
            return 1;
        std::printf("%s\n", NimbrelSigner::SignDigestText(digest, key).c_str());
        return 0;
    }
    if (command == "sign-address" && argc == 4)
    {
        if (!Load(argv[2], key))
            return 1;
        std::printf("%s\n", NimbrelSigner::SignDigestText(NimbrelSigner::DigestTextOfBytes(argv[3]), key).c_str());
        return 0;
    }
    if (command == "entry" && argc == 7)
    {
        std::ifstream package(argv[4], std::ios::binary | std::ios::ate);
        std::string digest = NimbrelSigner::DigestTextOfFile(argv[4]);
        if (!Load(argv[2], key) || !Load(argv[3], uriKey) || !package || digest.empty())
            return 1;
        long long size = static_cast<long long>(package.tellg());
        std::printf("<Platform name=\"Windows\"><LatestVersion>%s</LatestVersion>"
                    "<Source><URI>%s</URI><Hash>%s</Hash></Source>"
                    "<File><Size>%lld</Size><Hash>%s</Hash></File></Platform>\n",
                    XmlEscaped(argv[6]).c_str(), XmlEscaped(argv[5]).c_str(),
                    NimbrelSigner::SignDigestText(NimbrelSigner::DigestTextOfBytes(argv[5]), uriKey).c_str(), size,
                    NimbrelSigner::SignDigestText(digest, key).c_str());
        return 0;
    }
    return Usage();
}
