#include "framework/app/PropertiesParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"

using namespace Vesk;

namespace
{
class PropertiesParserTest : public ::testing::Test
{
protected:
    // The parse result and the error text of one document.
    bool Parse(const std::string& theDocument)
    {
        Buffer buffer;
        buffer.Assign(theDocument.data(), static_cast<int>(theDocument.size()));
        PropertiesParser parser(&mApp);
        bool ok = parser.ParseFromBuffer(buffer);
        mError = parser.ErrorText();
        return ok;
    }

    VeskAppBase mApp;
    std::string mError;
};
}

TEST_F(PropertiesParserTest, StoresEveryKind)
{
    ASSERT_TRUE(Parse("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- partner -->\n<Properties>\n"
                      "  <String id=\"TITLE\">Hello &amp; welcome</String>\n"
                      "  <String>no id</String>\n"
                      "  <String id=\"split\">a<!-- x -->b</String>\n"
                      "  <String id=\"empty\"></String>\n"
                      "  <Boolean id=\"Windowed\"> on </Boolean>\n"
                      "  <Boolean id=\"Off\">False</Boolean>\n"
                      "  <Integer id=\"n\">0x10</Integer>\n"
                      "  <Integer id=\"m\">-42</Integer>\n"
                      "  <Double id=\"d\">-2.5</Double>\n"
                      "  <StringArray id=\"list\"><String>one</String><String id=\"ignored\">two</String></StringArray>\n"
                      "</Properties>\n<Properties><Integer id=\"second\">7</Integer></Properties>"))
        << mError;
    EXPECT_EQ(mApp.mStringProperties.at("TITLE"), u"Hello & welcome");
    EXPECT_EQ(mApp.mStringProperties.at(""), u"no id");
    EXPECT_EQ(mApp.mStringProperties.at("split"), u"b");
    EXPECT_EQ(mApp.mStringProperties.at("empty"), u"");
    EXPECT_TRUE(mApp.mBoolProperties.at("Windowed"));
    EXPECT_FALSE(mApp.mBoolProperties.at("Off"));
    EXPECT_EQ(mApp.mIntProperties.at("n"), 16);
    EXPECT_EQ(mApp.mIntProperties.at("m"), -42);
    EXPECT_EQ(mApp.mIntProperties.at("second"), 7);
    EXPECT_EQ(mApp.mDoubleProperties.at("d"), -2.5);
    EXPECT_EQ(mApp.mStringVectorProperties.at("list"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(mApp.mStringProperties.count("ignored"), 0u);
}

TEST_F(PropertiesParserTest, BytesAreWidenedOneUnitEach)
{
    ASSERT_TRUE(Parse("<Properties><String id=\"t\">caf\xC3\xA9</String></Properties>"));
    EXPECT_EQ(mApp.mStringProperties.at("t"), u"caf\u00E9");
}

TEST_F(PropertiesParserTest, ErrorTexts)
{
    struct Case
    {
        const char* mDocument;
        const char* mError;
    } cases[] = {
        {"<Properties><Boolean id=\"a\">maybe</Boolean></Properties>", "Invalid Boolean Value: 'MAYBE' on Line 1"},
        {"<Properties><Integer id=\"n\"/></Properties>", "Invalid Integer Value: '' on Line 1"},
        {"<Properties><Integer id=\"n\">+5</Integer></Properties>", "Invalid Integer Value: '+5' on Line 1"},
        {"<Properties><Double id=\"d\">1e5</Double></Properties>", "Invalid Double Value: '1e5' on Line 1"},
        {"<Other><String id=\"a\">x</String></Other>", "Invalid Section 'Other' on Line 1"},
        {"stray<Properties/>", "Element Not Expected 'stray' on Line 1"},
        {"<Properties>\ntext<String/></Properties>", "Element Not Expected 'text' on Line 2"},
        {"<Properties><Bogus/></Properties>", "Invalid Section 'Bogus' on Line 1"},
        {"<Properties><String id=\"x\">a<b/></String></Properties>", "Unexpected Section: 'b' on Line 1"},
        {"<Properties><StringArray id=\"l\"><Item/></StringArray></Properties>", "Invalid Section 'Item' on Line 1"},
        {"<Properties><StringArray id=\"l\">loose</StringArray></Properties>", "Element Not Expected 'loose' on Line 1"},
        {"<Properties>\n\n<String id=\"x\">a</Strin></Properties>", "End 'Strin' Doesn't Match Start 'String' on Line 3"},
        {"<Properties><String id=\"x\">a > b</String></Properties>", "Unexpected '>' on Line 1"},
        {"<Properties><String id=\"x\">a</String>\n<Str", "Unexpected End of File on Line 2"},
        {"<Properties><String id=\"a\">x</Str\xFFing></Properties>", "Unexpected End of File on Line 1"},
        {"\x01\x02\x03\x04 binary", "Illegal Character on Line 1"},
    };
    for (const Case& c : cases)
    {
        VeskAppBase app;
        Buffer buffer;
        buffer.Assign(c.mDocument, static_cast<int>(std::string(c.mDocument).size()));
        PropertiesParser parser(&app);
        EXPECT_FALSE(parser.ParseFromBuffer(buffer)) << c.mDocument;
        EXPECT_EQ(parser.ErrorText(), c.mError) << c.mDocument;
    }
}

TEST_F(PropertiesParserTest, FirstErrorEndsTheParseAndEarlierEntriesStay)
{
    EXPECT_FALSE(Parse("<Properties><String id=\"a\">1</String><Boolean id=\"b\">x</Boolean>"
                       "<Integer id=\"c\">zz</Integer><Integer id=\"d\">5</Integer></Properties>"));
    EXPECT_EQ(mError, "Invalid Boolean Value: 'X' on Line 1");
    EXPECT_EQ(mApp.mStringProperties.count("a"), 1u);
    EXPECT_EQ(mApp.mBoolProperties.count("b"), 0u);
    EXPECT_EQ(mApp.mIntProperties.count("d"), 0u);
}

TEST_F(PropertiesParserTest, RepeatedIdsKeepTheFirstListAndTheLastValue)
{
    ASSERT_TRUE(Parse("<Properties><StringArray id=\"l\"><String>first</String></StringArray>"
                      "<StringArray id=\"l\"><String>second</String></StringArray>"
                      "<String id=\"t\">one</String><String id=\"t\">two</String></Properties>"));
    ASSERT_TRUE(Parse("<Properties><StringArray id=\"l\"><String>third</String></StringArray>"
                      "<Boolean id=\"b\">1</Boolean></Properties>"));
    ASSERT_TRUE(Parse("<Properties><Boolean id=\"b\">0</Boolean></Properties>"));
    EXPECT_EQ(mApp.mStringVectorProperties.at("l"), (std::vector<std::string>{"first"}));
    EXPECT_EQ(mApp.mStringProperties.at("t"), u"two");
    EXPECT_FALSE(mApp.mBoolProperties.at("b"));
}

TEST_F(PropertiesParserTest, EarlyEndsAreAccepted)
{
    // never closed: what was read stays
    EXPECT_TRUE(Parse("<Properties><String id=\"a\">x</String>")) << mError;
    // bytes stop being UTF-8 between two items: the rest is ignored
    EXPECT_TRUE(Parse("<Properties><String id=\"b\">y</String>\xFF<String id=\"c\">z</String></Properties>"));
    EXPECT_TRUE(Parse(""));
    EXPECT_EQ(mApp.mStringProperties.count("a"), 1u);
    EXPECT_EQ(mApp.mStringProperties.count("b"), 1u);
    EXPECT_EQ(mApp.mStringProperties.count("c"), 0u);
}
