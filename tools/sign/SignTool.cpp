// Signs data files for the load-time signature check: writes <file>.sig
// with the 24 signature digits, checks a signed file, or makes a key pair.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SigningKey.h"
#include "framework/services/DataSignature.h"

namespace
{
int Usage()
{
    std::fprintf(stderr,
                 "usage: sign --generate-key <key file> [build number]\n"
                 "       sign --key <key file> <file>...          writes <file>.sig\n"
                 "       sign --key <key file> --verify <file>...  exit 0 when every file passes\n");
    return 2;
}

bool ReadWhole(const std::string& thePath, std::string& theBytes)
{
    std::ifstream in(thePath, std::ios::binary);
    if (!in)
        return false;
    theBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteSignature(const std::string& thePath, const std::string& theDigits)
{
    std::string temporary = thePath + ".sig.tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << theDigits;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, thePath + ".sig", error);
    if (error)
        std::filesystem::remove(temporary, error);
    return !error;
}
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    std::string mode = argv[1];
    std::string error;
    if (mode == "--generate-key")
    {
        uint32_t build = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 0;
        if (!SigningKey::Generate(build).Write(argv[2], error))
        {
            std::fprintf(stderr, "sign: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (mode != "--key" || argc < 4)
        return Usage();
    SigningKey key;
    if (!key.Read(argv[2], error))
    {
        std::fprintf(stderr, "sign: %s\n", error.c_str());
        return 1;
    }
    bool verify = std::string(argv[3]) == "--verify";
    int first = verify ? 4 : 3;
    if (first >= argc)
        return Usage();
    if (!verify && key.mPrivate.empty())
    {
        std::fprintf(stderr, "sign: key file %s has no private exponent\n", argv[2]);
        return 1;
    }
    Vesk::DataSignature rule(key.mModulus, key.mExponent, key.mBuild);
    int failures = 0;
    for (int i = first; i < argc; ++i)
    {
        std::string bytes;
        if (!ReadWhole(argv[i], bytes))
        {
            std::fprintf(stderr, "sign: cannot read %s\n", argv[i]);
            ++failures;
        }
        else if (verify)
        {
            bool ok = rule.VerifyWithSignatureFile(bytes.data(), bytes.size(), argv[i]);
            std::printf("%s: %s\n", argv[i], ok ? "signature good" : "signature check failed");
            failures += ok ? 0 : 1;
        }
        else if (!WriteSignature(argv[i], rule.Sign(bytes.data(), bytes.size(), key.mPrivate)))
        {
            std::fprintf(stderr, "sign: cannot write %s.sig\n", argv[i]);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
