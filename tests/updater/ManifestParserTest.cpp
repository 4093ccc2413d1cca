#include <gtest/gtest.h>

#include "TestSupport.h"
#include "updater/ContentUpdateManifestParser.h"

using namespace Nimbrel;
using TestSupport::Utf8;

namespace
{
const char16_t* kPlatform =
    u"<Platform name=\"Windows\"><LatestVersion>1.3</LatestVersion>"
    u"<Source><URI>http://h/p.pca</URI><Hash>AB</Hash></Source>"
    u"<File><Size>12</Size><Hash>CD</Hash></File></Platform>";

std::u16string Manifest(const std::u16string& inside)
{
    return u"<ContentUpdateManifest>" + inside + u"</ContentUpdateManifest>";
}

std::u16string Head()
{
    return u"<ProdName>Quobble</ProdName><Language>en</Language>";
}

std::u16string PlatformWith(const std::u16string& inside)
{
    return u"<Platform name=\"Windows\">" + inside + u"</Platform>";
}
} // namespace

TEST(ManifestParser, SmallestManifest)
{
    ContentUpdateManifestParser parser;
    ASSERT_TRUE(parser.Parse(Manifest(Head() + kPlatform))) << Utf8(parser.mErrorText);
    EXPECT_EQ(Utf8(parser.GetProdName()), "Quobble");
    EXPECT_EQ(Utf8(parser.GetLanguage()), "en");
    EXPECT_EQ(Utf8(parser.GetYourVersion()), "");
    std::vector<IContentVersionInformation*> entries;
    parser.GetPlatform(u"windows", entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Utf8(VeskCommon::WideFromBstr(entries[0]->GetLatestVersion())), "1.3");
    EXPECT_EQ(Utf8(VeskCommon::WideFromBstr(entries[0]->GetURI())), "http://h/p.pca");
    EXPECT_EQ(Utf8(VeskCommon::WideFromBstr(entries[0]->GetURISignature())), "AB");
    EXPECT_EQ(entries[0]->GetSize(), 12);
    EXPECT_EQ(Utf8(VeskCommon::WideFromBstr(entries[0]->GetFileSignature())), "CD");
    for (auto* entry : entries)
        entry->Release();
}

TEST(ManifestParser, RepeatedPlatformsAndFields)
{
    std::u16string second = u"<Platform name=\"windows\"><LatestVersion>2</LatestVersion>"
                            u"<Source><URI>u2</URI><Hash>h</Hash></Source>"
                            u"<File><Size>0x10</Size><Hash>h</Hash></File></Platform>";
    ContentUpdateManifestParser parser;
    ASSERT_TRUE(parser.Parse(u"<!-- x -->" + Manifest(u"<ProdName>Old</ProdName><YourVersion>1.2</YourVersion>" +
                                                      Head() + kPlatform + second) +
                             u"<!-- after -->"))
        << Utf8(parser.mErrorText);
    EXPECT_EQ(Utf8(parser.GetProdName()), "Quobble");
    EXPECT_EQ(Utf8(parser.GetYourVersion()), "1.2");
    std::vector<IContentVersionInformation*> entries;
    parser.GetPlatform(u"Windows", entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Utf8(VeskCommon::WideFromBstr(entries[1]->GetURI())), "u2");
    EXPECT_EQ(entries[1]->GetSize(), 16);
    for (auto* entry : entries)
        entry->Release();

    ContentUpdateManifestParser empty;
    EXPECT_TRUE(empty.Parse(u"  "));
}

TEST(ManifestParser, EveryErrorText)
{
    const std::u16string source = u"<Source><URI>u</URI><Hash>h</Hash></Source>";
    const std::u16string file = u"<File><Size>1</Size><Hash>h</Hash></File>";
    const std::u16string latest = u"<LatestVersion>1</LatestVersion>";
    struct Case
    {
        std::u16string text;
        const char* message;
    } cases[] = {
        {u"<Other/>", "Invalid section 'Other' encountered"},
        {Manifest(Head() + kPlatform) + u"<ContentUpdateManifest/>", "Extra data at the end of the root tag"},
        {u"<![CDATA[x]]>", "Invalid CDATA section encountered"},
        {u"stray<a/>", "Unexpected element 'stray' encountered"},
        {Manifest(Head() + u"loose" + kPlatform), "Unexpected element 'loose' encountered"},
        {Manifest(u"<Language>en</Language>" + std::u16string(kPlatform)), "Missing required section 'ProdName'"},
        {Manifest(u"<ProdName>P</ProdName><Language></Language>" + std::u16string(kPlatform)),
         "Missing required section 'Language'"},
        {Manifest(Head()), "Missing required section 'Platform'"},
        {Manifest(Head() + u"<Platform>" + latest + source + file + u"</Platform>"),
         "Missing required attribute 'name'"},
        {Manifest(Head() + PlatformWith(latest + latest + source + file)),
         "Unexpected section 'LatestVersion' encountered"},
        {Manifest(Head() + PlatformWith(latest + source + source + file)), "Unexpected section 'Source' encountered"},
        {Manifest(Head() + PlatformWith(latest + source + file + file)), "Unexpected section 'File' encountered"},
        {Manifest(Head() + PlatformWith(latest + u"<![CDATA[x]]>")), "Unexpected CDATA section encountered"},
        {Manifest(Head() + PlatformWith(source + file)), "Missing required section 'LatestVersion'"},
        {Manifest(Head() + PlatformWith(latest + file)), "Missing required section 'Source'"},
        {Manifest(Head() + PlatformWith(latest + source)), "Missing required section 'File'"},
        {Manifest(u"<ProdName><b/></ProdName>"), "Unexpected section 'b' encountered"},
        {Manifest(Head() + PlatformWith(latest + u"<Source><URI>u</URI><URI>v</URI></Source>")),
         "Unexpected section 'URI' encountered"},
        {Manifest(Head() + PlatformWith(latest + u"<Source><URI></URI></Source>")),
         "Invalid value specified for element 'URI'"},
        {Manifest(Head() + PlatformWith(latest + u"<Source><URI>u</URI><Hash>h</Hash><Hash>i</Hash></Source>")),
         "Unexpected section 'Hash' encountered"},
        {Manifest(Head() + PlatformWith(latest + u"<Source><Hash></Hash></Source>")),
         "Invalid value specified for element 'Hash'"},
        {Manifest(Head() + PlatformWith(latest + u"<Source><Hash>h</Hash></Source>")), "Missing required section 'URI'"},
        {Manifest(Head() + PlatformWith(latest + u"<Source><URI>u</URI></Source>")), "Missing required section 'Hash'"},
        {Manifest(Head() + PlatformWith(latest + source + u"<File><Size>1</Size><Size>2</Size></File>")),
         "Unexpected section 'Size' encountered"},
        {Manifest(Head() + PlatformWith(latest + source + u"<File><Size>-5</Size></File>")),
         "Invalid value specified for element 'Size'"},
        {Manifest(Head() + PlatformWith(latest + source + u"<File><Size>12kb</Size></File>")),
         "Invalid value specified for element 'Size'"},
        {Manifest(Head() + PlatformWith(latest + source + u"<File><Size>4294967297</Size></File>")),
         "Invalid value specified for element 'Size'"},
        {Manifest(Head() + PlatformWith(latest + source + u"<File><Hash>h</Hash></File>")),
         "Missing required section 'Size'"},
        {Manifest(Head() + u"<Notes>text</Notes>" + kPlatform), "Unexpected element 'text' encountered"},
        {Manifest(Head() + kPlatform + u"<Notes/>"), "Extra data at the end of the root tag"},
    };
    for (const Case& c : cases)
    {
        ContentUpdateManifestParser parser;
        EXPECT_FALSE(parser.Parse(c.text)) << Utf8(c.text);
        EXPECT_TRUE(parser.mFailed);
        EXPECT_EQ(Utf8(parser.mErrorText), std::string("Error in  on line 1\n") + c.message)
            << Utf8(c.text);
    }
}

TEST(ManifestParser, ErrorNamesTheLineAndReaderErrorsAreKept)
{
    ContentUpdateManifestParser parser;
    EXPECT_FALSE(parser.Parse(u"\n\n\n\n\n\n<ContentUpdateManifest>" + Head() + u"</ContentUpdateManifest>"));
    EXPECT_EQ(Utf8(parser.mErrorText), "Error in  on line 7\nMissing required section 'Platform'");

    ContentUpdateManifestParser broken;
    EXPECT_FALSE(broken.Parse(u"<ContentUpdateManifest><ProdName>x</Lang>"));
    EXPECT_EQ(Utf8(broken.mErrorText), "Error in  on line 1\n");
}
