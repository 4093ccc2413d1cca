#include <gtest/gtest.h>

#include "TestSigning.h"
#include "TestSupport.h"
#include "updater/ContentUpdateInformation.h"
#include "updater/ContentVersionInformation.h"
#include "updater/PackageSignature.h"

using namespace Nimbrel;
using TestSupport::Wide;

namespace
{
const std::string kPackage = "DIFFARCH package bytes \x01\x02\x03";
const std::string kAddress = "http://127.0.0.1:8000/pkg/Quobble-1.3.pca";

// An update whose entry carries the given texts and whose file is path.
struct Update
{
    Update(const std::string& uri, const std::string& uriSignature, const std::string& fileSignature,
           int size, const std::u16string& path)
    {
        auto* version = new ContentVersionInformation(u"1.3", Wide(uri), Wide(uriSignature), size,
                                                      Wide(fileSignature));
        mInformation = new ContentUpdateInformation(u"Quobble", u"1.2", u"en", version);
        mInformation->AddRef();
        if (!path.empty())
            mInformation->SetDownloadedFile(path);
    }
    ~Update() { mInformation->Release(); }
    ContentUpdateInformation* mInformation;
};
} // namespace

TEST(PackageSignature, FileSignature)
{
    TestSupport::ScratchFolder scratch;
    const std::string good = TestSigning::Sign(kPackage, TestSigning::FileKey());
    std::string flipped = good;
    flipped[10] = flipped[10] == '0' ? '1' : '0';
    std::string changedByte = kPackage;
    changedByte[3] ^= 1;
    struct Case
    {
        const char* what;
        std::string contents;
        std::string signature;
        int size;
        bool ok;
    } cases[] = {
        {"signed file", kPackage, good, int(kPackage.size()), true},
        {"lower-case signature text", kPackage, [&] {
             std::string s = good;
             for (char& c : s)
                 c = char(std::tolower(c));
             return s;
         }(), int(kPackage.size()), true},
        {"one changed byte", changedByte, good, int(kPackage.size()), false},
        {"file cut short", kPackage.substr(0, kPackage.size() - 1), good, int(kPackage.size()) - 1, false},
        {"size differs from the manifest", kPackage, good, int(kPackage.size()) + 1, false},
        {"one changed signature digit", kPackage, flipped, int(kPackage.size()), false},
        {"signed with the address key", kPackage, TestSigning::Sign(kPackage, TestSigning::URIKey()),
         int(kPackage.size()), false},
        {"empty signature", kPackage, "", int(kPackage.size()), false},
        {"not hexadecimal", kPackage, good.substr(0, 20) + "xyz", int(kPackage.size()), false},
        {"longer than the modulus", kPackage, "1" + good + "00", int(kPackage.size()), false},
        {"the signature of one", kPackage, "1", int(kPackage.size()), false},
    };
    for (const Case& c : cases)
    {
        TestSupport::WriteFile(scratch.Path() / "p.pca", c.contents);
        Update update(kAddress, "", c.signature, c.size, scratch.Wide("p.pca"));
        EXPECT_EQ(CheckFileSignature(*update.mInformation), c.ok) << c.what;
    }
    Update missing(kAddress, "", good, int(kPackage.size()), scratch.Wide("none.pca"));
    EXPECT_FALSE(CheckFileSignature(*missing.mInformation));
    Update noFile(kAddress, "", good, int(kPackage.size()), u"");
    EXPECT_FALSE(CheckFileSignature(*noFile.mInformation));
}

TEST(PackageSignature, AddressSignature)
{
    const std::string good = TestSigning::Sign(kAddress, TestSigning::URIKey());
    std::string upper = kAddress;
    upper[0] = 'H';
    struct Case
    {
        const char* what;
        std::string uri, signature;
        bool ok;
    } cases[] = {
        {"signed address", kAddress, good, true},
        {"letter case changed", upper, good, false},
        {"one character added", kAddress + "x", good, false},
        {"signed with the file key", kAddress, TestSigning::Sign(kAddress, TestSigning::FileKey()), false},
        {"empty", kAddress, "", false},
        {"garbage", kAddress, "not a signature", false},
    };
    for (const Case& c : cases)
    {
        Update update(c.uri, c.signature, "", 0, u"");
        EXPECT_EQ(CheckURISignature(*update.mInformation), c.ok) << c.what;
    }
}
