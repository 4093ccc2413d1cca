#include "framework/services/XMLParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PakTestFolder.h"
#include "framework/services/PakInterface.h"
#include "tools/pak/PakWriter.h"

using namespace Vesk;

namespace
{
WideString Widen(const std::string& theText)
{
    WideString out;
    for (unsigned char c : theText)
        out += static_cast<char16_t>(c);
    return out;
}

// One line per item: kind, value, attributes in order, "@" and the section;
// a failure ends the list with its text and line.
std::string Describe(const XMLItem& theItem)
{
    static const char* const kinds[] = {"NONE", "OPEN", "CLOSE", "TEXT", "PI", "COMMENT"};
    std::string out = std::string(kinds[theItem.mKind]) + " " + theItem.mValue;
    if (!theItem.mAttributeOrder.empty())
    {
        out += " {";
        for (const auto& entry : theItem.mAttributeOrder)
            out += (out.back() == '{' ? "" : ",") + entry->first + "=" + entry->second;
        out += "}";
    }
    if (!theItem.mInstruction.empty())
        out += " [" + theItem.mInstruction + "]";
    return out + " @" + theItem.mSection;
}

std::vector<std::string> ReadAll(XMLParser& theParser)
{
    std::vector<std::string> items;
    XMLItem item;
    for (int guard = 0; guard < 1000 && theParser.ReadNext(item); ++guard)
        items.push_back(Describe(item));
    if (theParser.Failed())
        items.push_back("ERROR " + theParser.ErrorText() + " on Line " + std::to_string(theParser.LineNumber()));
    return items;
}

std::vector<std::string> ReadText(const std::string& theText)
{
    XMLParser parser;
    parser.UseText(Widen(theText));
    return ReadAll(parser);
}

typedef std::vector<std::string> Items;
}

TEST(XMLParser, StepRules)
{
    struct Case
    {
        const char* mInput;
        Items mItems;
    } cases[] = {
        {"<a x=\"1\" y=2 z>hello   big  world</a>",
         {"OPEN a {x=1,y=2,z=} @", "TEXT hello big world @a", "CLOSE a @a"}},
        {"<a/>", {"OPEN a @", "CLOSE a @a"}},
        {"<a />", {"OPEN a @", "CLOSE a @a"}},
        {"<a href=\"x/\">", {"OPEN a {href=x} @", "CLOSE a @a"}},
        {"<img src=a.png/>", {"OPEN img {src=a.png} @", "CLOSE img @img"}},
        {"<a><b>t</b></a>", {"OPEN a @", "OPEN b @a", "TEXT t @a/b", "CLOSE b @a/b", "CLOSE a @a"}},
        {"<!-- note --><a/>", {"OPEN a @", "CLOSE a @a"}},
        {"<!--note-->", {"OPEN !--note-- @"}},
        {"<?xml version=\"1.0\"?>", {"PI xml [ version=\"1.0\"] @"}},
        {"<t>a &lt; b</t>", {"OPEN t @", "TEXT a < b @t", "CLOSE t @t"}},
        {"<t>say \"hi</t><u/>\" end</t>", {"OPEN t @", "TEXT say \"hi</t><u/>\" end @t", "CLOSE t @t"}},
        {"<t>  \n lead and trail \t </t>", {"OPEN t @", "TEXT lead and trail @t", "CLOSE t @t"}},
        {"<a x=\"  two  spaces \"/>", {"OPEN a {x=  two  spaces } @", "CLOSE a @a"}},
        {"<a x = \"1\" y= 2>", {"OPEN a {x=1,y=2} @"}},
        {"<a x=1 y=2 x=3>", {"OPEN a {x=3,y=2} @"}},
        {"<a t=\"&lt;&amp;\">", {"OPEN a {t=<&} @"}},
        {"<a href=\"p?a=b&amp;c=d\">", {"OPEN a {href=p?a=b&c=d} @"}},
        {"<a></a>  \n  ", {"OPEN a @", "CLOSE a @a"}},
        {"<t>one<!-- c -->two</t>", {"OPEN t @", "TEXT one @t", "TEXT two @t", "CLOSE t @t"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadText(c.mInput), c.mItems) << c.mInput;
}

TEST(XMLParser, ErrorTexts)
{
    struct Case
    {
        std::string mInput;
        Items mItems;
    } cases[] = {
        {"<a><b></c></a>", {"OPEN a @", "OPEN b @a", "ERROR End 'c' Doesn't Match Start 'b' on Line 1"}},
        {"</a>", {"ERROR Unexpected End on Line 1"}},
        {"<t>a > b</t>", {"OPEN t @", "ERROR Unexpected '>' on Line 1"}},
        {"<a <b>", {"ERROR Unexpected '<' on Line 1"}},
        {"<a>\n<b", {"OPEN a @", "ERROR Unexpected End of File on Line 2"}},
        {"<a></a>tail", {"OPEN a @", "CLOSE a @a", "ERROR Unexpected End of File on Line 1"}},
        {"<a x=\"open>", {"ERROR Unexpected End of File on Line 1"}},
        {"<!-- never closed", {"ERROR Unexpected End of File on Line 1"}},
        {"<a>\n\n\x01</a>", {"OPEN a @", "ERROR Illegal Character on Line 3"}},
        {std::string("<a>x\0</a>", 9), {"OPEN a @", "ERROR Illegal Character on Line 1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadText(c.mInput), c.mItems) << c.mInput;
}

TEST(XMLParser, AttributeNamedSlashIsMappedButNotListed)
{
    XMLParser parser;
    parser.UseText(u"<a / b=1>");
    XMLItem item;
    ASSERT_TRUE(parser.ReadNext(item));
    EXPECT_EQ(item.mAttributes.count("/"), 1u);
    ASSERT_EQ(item.mAttributeOrder.size(), 1u);
    EXPECT_EQ(item.mAttributeOrder.front()->first, "b");
    EXPECT_EQ(item.mRawAttributes.size(), 2u);

    parser.UseText(u"<a t=\"&lt;\" u=\"&amp;lt;\"/>");
    ASSERT_TRUE(parser.ReadNext(item));
    EXPECT_EQ(item.mRawAttributes["t"], "&lt;");
    EXPECT_EQ(item.mAttributes["u"], "&lt;"); // its '/' cut, decoded only once
    EXPECT_EQ(item.mRawAttributes["u"], "&amp;lt;");

    XMLItem copy = item;
    item.Reset("");
    ASSERT_EQ(copy.mAttributeOrder.size(), 2u);
    EXPECT_EQ(copy.mAttributeOrder.back()->second, "&lt;");
}

TEST(XMLParser, RawValueKeepsEntitiesAndUnitsAbove255EmptyAttributes)
{
    XMLParser parser;
    parser.UseText(u"<t v=\"\u0100\">a &lt; b</t>");
    XMLItem item;
    ASSERT_TRUE(parser.ReadNext(item));
    EXPECT_EQ(item.mAttributes.at("v"), "");
    ASSERT_TRUE(parser.ReadNext(item));
    EXPECT_EQ(item.mValue, "a < b");
    EXPECT_EQ(item.mRawValue, "a &lt; b");
}

TEST(XMLParser, CommentsAreDeliveredWhenAllowed)
{
    XMLParser parser;
    parser.mAllowComments = true;
    parser.UseText(u"<a><!-- note --></a>");
    EXPECT_EQ(ReadAll(parser), (Items{"OPEN a @", "COMMENT !-- [note ] @a", "CLOSE a @a"}));
}

TEST(XMLParser, Files)
{
    PakTestFolder folder;
    struct Case
    {
        const char* mWhat;
        std::string mBytes;
        Items mItems;
    } cases[] = {
        {"bytes", "<a>\xC3\xA9</a>", {"OPEN a @", "TEXT \xC3\xA9 @a", "CLOSE a @a"}},
        {"UTF-8 mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>", {"OPEN a @", "TEXT \xE9 @a", "CLOSE a @a"}},
        {"UTF-8 mark, bad sequence between items", "\xEF\xBB\xBF<a>\xFF", {"OPEN a @", "ERROR Illegal Character on Line 1"}},
        {"UTF-8 mark, bad sequence in text", "\xEF\xBB\xBF<a>x\xC3", {"OPEN a @", "ERROR Unexpected End of File on Line 1"}},
        {"UTF-8 mark, overlong form", "\xEF\xBB\xBF<a>\xC0\x80</a>", {"OPEN a @", "ERROR Illegal Character on Line 1"}},
        {"UTF-16 little-endian", std::string("\xFF\xFE<\0a\0>\0h\0i\0<\0/\0a\0>\0", 20),
         {"OPEN a @", "TEXT hi @a", "CLOSE a @a"}},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0<\0a\0>\0h\0i\0<\0/\0a\0>", 20),
         {"OPEN a @", "TEXT hi @a", "CLOSE a @a"}},
        {"UTF-16 odd last byte", std::string("\xFF\xFE<\0a\0>\0x", 9), {"OPEN a @"}},
        {"UTF-16 lone low surrogate", std::string("\xFF\xFE<\0a\0>\0\x00\xDC", 10), {"OPEN a @"}},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), {"ERROR Illegal Character on Line 2"}},
        {"empty", "", {}},
        {"carriage returns", "<a>\r\n\r\n<b/>", {"OPEN a @", "OPEN b @a", "CLOSE b @a/b"}},
    };
    for (const Case& c : cases)
    {
        folder.Write("doc.xml", c.mBytes);
        XMLParser parser;
        ASSERT_TRUE(parser.Open("doc.xml")) << c.mWhat;
        EXPECT_EQ(parser.FileName(), "doc.xml");
        EXPECT_EQ(ReadAll(parser), c.mItems) << c.mWhat;
    }
}

TEST(XMLParser, LinesAreCountedInFiles)
{
    PakTestFolder folder;
    folder.Write("lines.xml", "<a>\r\n  <b>\r\n  </c>\r\n</a>\r\n");
    XMLParser parser;
    ASSERT_TRUE(parser.Open("lines.xml"));
    EXPECT_EQ(ReadAll(parser).back(), "ERROR End 'c' Doesn't Match Start 'b' on Line 3");
}

TEST(XMLParser, MissingFile)
{
    PakTestFolder folder;
    XMLParser parser;
    EXPECT_FALSE(parser.Open("nothere.xml"));
    EXPECT_TRUE(parser.Failed());
    EXPECT_EQ(parser.ErrorText(), "Unable to open file nothere.xml");
    EXPECT_EQ(parser.LineNumber(), 0);
}

TEST(XMLParser, ReadsFromTheArchive)
{
    PakTestFolder folder;
    PakWriter writer;
    writer.AddFile("xmltest\\doc.xml", "\xEF\xBB\xBF<doc k=\"v\">in archive</doc>");
    ASSERT_TRUE(writer.WriteTo("xml.pak"));
    ASSERT_TRUE(gPakInterface.AddArchive(folder.Path() + "/xml.pak"));
    XMLParser parser;
    ASSERT_TRUE(parser.Open("XMLTest/Doc.xml"));
    EXPECT_EQ(ReadAll(parser), (Items{"OPEN doc {k=v} @", "TEXT in archive @doc", "CLOSE doc @doc"}));
}
