#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "updater/XMLParser.h"

using namespace VeskCommon;
using TestSupport::Utf8;

namespace
{
// Every item as "kind:value" (with section for end items) plus the error.
struct Reading
{
    std::vector<XMLElement> items;
    std::string error;
    bool failed = false;
    int line = 0;
};

Reading ReadAll(const std::u16string& text)
{
    XMLParser reader;
    reader.SetText(text);
    Reading result;
    XMLElement item;
    while (reader.NextElement(item))
        result.items.push_back(item);
    result.failed = reader.mFailed;
    result.error = Utf8(reader.mErrorText);
    result.line = reader.mLineNumber;
    return result;
}
} // namespace

TEST(EncodingParser, TextAndPutBack)
{
    EncodingParser source;
    WCHAR c = 0;
    EXPECT_EQ(source.GetChar(&c), CHAR_END);
    source.SetText(u"ab");
    EXPECT_EQ(source.GetChar(nullptr), CHAR_NO_TARGET);
    ASSERT_EQ(source.GetChar(&c), CHAR_OK);
    EXPECT_EQ(c, u'a');
    source.PutBack(u'x');
    source.PutBackText(u"</a>");
    std::u16string rest;
    while (source.GetChar(&c) == CHAR_OK)
        rest += c;
    EXPECT_EQ(Utf8(rest), "</a>xb");
    EXPECT_EQ(source.GetChar(&c), CHAR_END);
}

TEST(EncodingParser, ByteDecoders)
{
    struct Case
    {
        std::string bytes;
        TextEncoding encoding; // forced, or ENCODING_BYTES to detect
        bool force;
        std::u16string text;
        bool invalid;
    } cases[] = {
        {"\xEF\xBB\xBFh\xC3\xA9", ENCODING_UTF8, false, u"h\u00E9", false},
        {std::string("\xFF\xFEh\0i\0", 6), ENCODING_UTF16, false, u"hi", false},
        {std::string("\xFE\xFF\0h\0i", 6), ENCODING_UTF16, false, u"hi", false},
        {"\xC0\xAF", ENCODING_UTF8, true, u"", true},            // overlong
        {"\xED\xA0\x80", ENCODING_UTF8, true, u"", true},        // surrogate
        {"\xF0\x9F\x98\x80", ENCODING_UTF8, true, u"\U0001F600", false},
        {"\x80", ENCODING_UTF8, true, u"", true},
        {std::string("\x00\xD8\x41\x00", 4), ENCODING_UTF16_LE, true, u"", true},
        {"plain\xE9", ENCODING_BYTES, false, u"plain\u00E9", false},
    };
    for (const Case& c : cases)
    {
        EncodingParser source;
        if (c.force)
            source.SetEncoding(c.encoding);
        source.SetBytes(c.bytes);
        if (!c.force)
        {
            EXPECT_EQ(source.GetEncoding(), c.encoding);
        }
        std::u16string text;
        WCHAR ch;
        CharResult r;
        while ((r = source.GetChar(&ch)) == CHAR_OK)
            text += ch;
        EXPECT_EQ(r == CHAR_INVALID, c.invalid) << c.bytes;
        if (!c.invalid)
        {
            EXPECT_EQ(Utf8(text), Utf8(c.text)) << c.bytes;
        }
    }
}

TEST(XMLParser, SelfClosingElementWithAttributes)
{
    Reading r = ReadAll(u"<a b=\"1\" c='2'/>");
    ASSERT_FALSE(r.failed) << r.error;
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].mKind, XML_ELEMENT_START);
    EXPECT_EQ(Utf8(r.items[0].mValue), "a");
    EXPECT_EQ(Utf8(*r.items[0].mAttributes.Find(u"b")), "1");
    EXPECT_EQ(Utf8(*r.items[0].mAttributes.Find(u"c")), "'2'");
    EXPECT_EQ(r.items[1].mKind, XML_ELEMENT_END);
    EXPECT_EQ(Utf8(r.items[1].mSection), "a");
}

TEST(XMLParser, TextInstructionsCdataAndSections)
{
    Reading r = ReadAll(u"<?xml version=\"1.0\"?><!-- c --><r><s>   one   two  </s>"
                        u"<t>x &amp;lt; y</t><![CDATA[<x>&amp;]]><u b=\"1\" b=\"2\"/></r>  ");
    ASSERT_FALSE(r.failed) << r.error;
    ASSERT_EQ(r.items.size(), 12u);
    EXPECT_EQ(r.items[0].mKind, XML_ELEMENT_INSTRUCTION);
    EXPECT_EQ(Utf8(r.items[0].mValue), "xml");
    EXPECT_EQ(Utf8(r.items[0].mBody), " version=\"1.0\"");
    EXPECT_EQ(Utf8(r.items[1].mValue), "r"); // the comment is skipped
    EXPECT_EQ(Utf8(r.items[2].mSection), "r");
    EXPECT_EQ(r.items[3].mKind, XML_ELEMENT_TEXT);
    EXPECT_EQ(Utf8(r.items[3].mValue), "one two");
    EXPECT_EQ(Utf8(r.items[4].mSection), "r/s");
    EXPECT_EQ(Utf8(r.items[6].mValue), "x &lt; y");
    EXPECT_EQ(Utf8(r.items[6].mRawValue), "x &amp;lt; y");
    EXPECT_EQ(r.items[8].mKind, XML_ELEMENT_CDATA);
    EXPECT_EQ(Utf8(r.items[8].mValue), "<x>&amp;");
    const XMLAttributes& attributes = r.items[9].mAttributes;
    EXPECT_EQ(Utf8(*attributes.Find(u"b")), "2");
    EXPECT_EQ(attributes.mOrder.size(), 1u);
    EXPECT_EQ(Utf8(r.items[11].mValue), "r");
}

TEST(XMLParser, QuotedTextKeepsBlanksAndMarkup)
{
    Reading r = ReadAll(u"<a x=\"p > q\">say \"a   b\"</a>");
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(Utf8(*r.items[0].mAttributes.Find(u"x")), "p > q");
    EXPECT_EQ(Utf8(r.items[1].mValue), "say \"a   b\"");
}

TEST(XMLParser, ErrorTexts)
{
    struct Case
    {
        const char16_t* text;
        const char* error;
        int line;
    } cases[] = {
        {u"<a><b></a>", "End 'a' Doesn't Match Start 'b'", 1},
        {u"</a>", "Unexpected End", 1},
        {u"<a>x > y</a>", "Unexpected '>'", 1},
        {u"<a <b>", "Unexpected '<'", 1},
        {u"<a></a>tail", "Unexpected End of File", 1},
        {u"<a", "Unexpected End of File", 1},
        {u"<a>\n\n\x01</a>", "Illegal Character", 3},
    };
    for (const Case& c : cases)
    {
        Reading r = ReadAll(c.text);
        EXPECT_TRUE(r.failed) << Utf8(c.text);
        EXPECT_EQ(r.error, c.error) << Utf8(c.text);
        EXPECT_EQ(r.line, c.line) << Utf8(c.text);
    }
    Reading clean = ReadAll(u"<a></a>\n  ");
    EXPECT_FALSE(clean.failed);
}
