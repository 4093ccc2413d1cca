#include <gtest/gtest.h>

#include <memory>

#include "FontTestSupport.h"
#include "framework/graphics/DescParser.h"

using namespace Vesk;

namespace
{

// Keeps every command it is given as text, with the line it began on.
class RecordingParser : public DescParser
{
public:
    std::vector<std::string> mCommands;
    std::vector<int> mLines;

    bool RunCommand(ListDataElement& theWords) override
    {
        mCommands.push_back(ElementToText(&theWords));
        mLines.push_back(mCommandStartLine);
        return true;
    }
    bool Define(const std::string& theName, const std::string& theValueText)
    {
        ListDataElement parsed;
        if (!SplitTokens(theValueText, parsed, false, nullptr) || parsed.mItems.size() != 1)
            return false;
        DataElement* value = parsed.mItems[0];
        parsed.mItems.clear();
        return SetDefine(theName, value);
    }
    bool SetDefineForTest(const std::string& theName, DataElement* theValue) { return SetDefine(theName, theValue); }
    // The one element the text splits into.
    std::unique_ptr<DataElement> Element(const std::string& theText)
    {
        ListDataElement parsed;
        EXPECT_TRUE(SplitTokens(theText, parsed, false, nullptr));
        EXPECT_EQ(parsed.mItems.size(), 1u) << theText;
        if (parsed.mItems.empty())
            return nullptr;
        DataElement* first = parsed.mItems[0];
        parsed.mItems.erase(parsed.mItems.begin());
        return std::unique_ptr<DataElement>(first);
    }
};

struct SyntaxCase
{
    const char* mName;
    std::string mFile;
    bool mSucceeds;
    std::vector<std::string> mCommands;
    std::vector<int> mLines;
    std::string mError;
};

class DescParserSyntax : public testing::TestWithParam<SyntaxCase>
{
};

TEST_P(DescParserSyntax, SplitsCommandsAndReportsErrors)
{
    const SyntaxCase& c = GetParam();
    std::string folder = FontTests::ScratchFolder(std::string("syntax_") + c.mName);
    std::string path = FontTests::WriteText(folder, "desc.txt", c.mFile);
    RecordingParser parser;
    EXPECT_EQ(parser.LoadFile(path), c.mSucceeds);
    EXPECT_EQ(parser.mCommands, c.mCommands);
    if (!c.mLines.empty())
    {
        EXPECT_EQ(parser.mLines, c.mLines);
    }
    EXPECT_EQ(parser.mErrorText, c.mError);
    EXPECT_EQ(parser.mCommandStartLine, 0);
    EXPECT_TRUE(parser.mCommandText.empty());
}

const std::string kDeepList = "Cmd " + std::string(5000, '(');
const std::string kLongChain = [] {
    std::string text = "Cmd a";
    for (int i = 0; i < 5000; ++i)
        text += "=a";
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, DescParserSyntax,
    testing::Values(
        SyntaxCase{"empty", "", true, {}, {}, ""},
        SyntaxCase{"only_comments", "# a note\n\n  ;;\n\t# another\n;", true, {}, {}, ""},
        SyntaxCase{"last_needs_no_semicolon", "A 1", true, {"(A, 1)"}, {1}, ""},
        SyntaxCase{"two_on_one_line", "A 1; B 2", true, {"(A, 1)", "(B, 2)"}, {1, 1}, ""},
        SyntaxCase{"comment_after_semicolon", "A 1; # note\nB 2;", true, {"(A, 1)", "(B, 2)"}, {1, 2}, ""},
        SyntaxCase{"three_lines", "\n\nCmd a\r\n  b\n\tc;", true, {"(Cmd, a, b, c)"}, {3}, ""},
        SyntaxCase{"nested_lists", "Cmd (a, (b c), 'x y')", true, {"(Cmd, (a, (b, c), 'x y'))"}, {1}, ""},
        SyntaxCase{"assigned_list", "Cmd x=(1 2)", true, {"(Cmd, x=(1, 2))"}, {1}, ""},
        SyntaxCase{"spaced_assignment", "Cmd Name = value, y=z", true, {"(Cmd, Name=value, y=z)"}, {1}, ""},
        SyntaxCase{"lone_equals_ignored", "Cmd (a) = x", true, {"(Cmd, (a), x)"}, {1}, ""},
        SyntaxCase{"semicolon_in_quotes", "Cmd 'a;b' \"c;d\"", true, {"(Cmd, 'a;b', \"c;d\")"}, {1}, ""},
        SyntaxCase{"escapes_kept_in_quotes", "Cmd 'a\\'b' '\\\\'", true, {"(Cmd, 'a\\'b', '\\\\')"}, {1}, ""},
        SyntaxCase{"other_quote_is_plain", "Cmd \"it's\" 'say \"hi\"'", true,
                   {"(Cmd, \"it's\", 'say \"hi\"')"}, {1}, ""},
        SyntaxCase{"list_start_after_word", "A 1; Cmd a(b); B 2", false, {"(A, 1)"}, {1},
                   "Unexpected List Start"},
        SyntaxCase{"list_end_outside", "Cmd a)", false, {}, {}, "Unexpected List End"},
        SyntaxCase{"unterminated_list", "Cmd (a", false, {}, {}, "Unterminated List"},
        SyntaxCase{"unterminated_single", "Cmd 'a", false, {}, {}, "Unterminated Single Quotes"},
        SyntaxCase{"unterminated_double", "Cmd \"a;\nB 2", false, {}, {}, "Unterminated Double Quotes"},
        SyntaxCase{"missing_command", "(a) b", false, {}, {}, "Missing Command"},
        SyntaxCase{"deep_nesting", kDeepList, false, {}, {}, "List Nesting Too Deep"},
        SyntaxCase{"long_assignment_chain", kLongChain, false, {}, {}, "List Nesting Too Deep"}),
    [](const testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.mName); });

TEST(DescParser, MissingFileIsReported)
{
    RecordingParser parser;
    EXPECT_FALSE(parser.LoadFile("no_such_folder/none.txt"));
    EXPECT_EQ(parser.mErrorText, "Unable to open file: no_such_folder/none.txt");
}

TEST(DescParser, FirstErrorIsKept)
{
    RecordingParser parser;
    EXPECT_FALSE(parser.ReportError("first"));
    EXPECT_FALSE(parser.ReportError("second"));
    EXPECT_EQ(parser.mErrorText, "first");
}

TEST(DescParser, StripQuotes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"'it''s'", "it's"}, {"'a\\'b'", "a'b"}, {"'\\\\'", "\\"}, {"\"x y\"", "x y"},
        {"plain", "plain"},  {"''", ""},         {"'", ""},        {"'ab", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripQuotes(c.first), c.second) << c.first;
}

TEST(DescParser, LiteralTokens)
{
    for (const char* literal : {"1", "-x", "+", "'a'", "\"b"})
        EXPECT_TRUE(IsLiteralToken(literal)) << literal;
    for (const char* name : {"", "abc", "_1", "(1)"})
        EXPECT_FALSE(IsLiteralToken(name)) << name;
}

TEST(DescParser, StringConversionTakesUndefinedWords)
{
    RecordingParser parser;
    ASSERT_TRUE(parser.Define("Greeting", "'hello there'"));
    ASSERT_TRUE(parser.Define("Pair", "(1 2)"));
    std::string out;
    EXPECT_TRUE(parser.ElementToString(parser.Element("Name").get(), out));
    EXPECT_EQ(out, "Name");
    EXPECT_TRUE(parser.ElementToString(parser.Element("greeting").get(), out));
    EXPECT_EQ(out, "hello there");
    EXPECT_FALSE(parser.ElementToString(parser.Element("Pair").get(), out));
    EXPECT_FALSE(parser.ElementToString(parser.Element("(a)").get(), out));
    EXPECT_FALSE(parser.ElementToString(parser.Element("a=b").get(), out));
    EXPECT_EQ(parser.mErrorText, "");

    std::vector<std::string> strings;
    EXPECT_FALSE(parser.ElementToStrings(parser.Element("Name").get(), strings));
    EXPECT_EQ(parser.mErrorText, "Unable to Dereference \"Name\"");
}

TEST(DescParser, NumberListConversions)
{
    RecordingParser parser;
    std::vector<int> ints;
    EXPECT_TRUE(parser.ElementToInts(parser.Element("(1, 0x10, -3)").get(), ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 16, -3}));
    EXPECT_FALSE(parser.ElementToInts(parser.Element("(1, 'z')").get(), ints));
    EXPECT_EQ(ints, (std::vector<int>{1}));
    EXPECT_EQ(parser.mErrorText, "");
    EXPECT_FALSE(parser.ElementToInts(parser.Element("(1, abc)").get(), ints));
    EXPECT_TRUE(ints.empty());
    EXPECT_EQ(parser.mErrorText, "Unable to Dereference \"abc\"");

    std::vector<double> doubles;
    EXPECT_TRUE(parser.ElementToDoubles(parser.Element("(1, 0.5, -2.25)").get(), doubles));
    EXPECT_EQ(doubles, (std::vector<double>{1, 0.5, -2.25}));

    std::vector<std::string> strings;
    EXPECT_FALSE(parser.ElementToStrings(parser.Element("(a_list_item (1))").get(), strings));
}

TEST(DescParser, DefinesResolveInsideLists)
{
    RecordingParser parser;
    ASSERT_TRUE(parser.Define("Row", "(1 2)"));
    ASSERT_TRUE(parser.Define("Word", "'w'"));
    ListDataElement resolved;
    std::unique_ptr<DataElement> source = parser.Element("(row, 'q''s', 7, Word, (row))");
    ASSERT_TRUE(parser.ExpandDefines(static_cast<ListDataElement*>(source.get()), resolved));
    EXPECT_EQ(parser.ElementToText(&resolved), "((1, 2), q's, 7, 'w', ((1, 2)))");

    ListDataElement list;
    EXPECT_TRUE(parser.ElementToList(parser.Element("ROW").get(), list));
    EXPECT_EQ(parser.ElementToText(&list), "(1, 2)");
    EXPECT_FALSE(parser.ElementToList(parser.Element("Word").get(), list));
}

TEST(DescParser, DefinesThatMultiplyAreRefused)
{
    // Each define holds the one before it eight times over.
    RecordingParser parser;
    ASSERT_TRUE(parser.Define("D0", "(1 2 3 4 5 6 7 8)"));
    bool refused = false;
    for (int i = 1; i < 12 && !refused; ++i)
    {
        std::string previous = "D" + std::to_string(i - 1);
        std::string text = "(";
        for (int n = 0; n < 8; ++n)
            text += previous + " ";
        std::unique_ptr<DataElement> source = parser.Element(text + ")");
        ListDataElement* expanded = new ListDataElement();
        if (!parser.ExpandDefines(static_cast<ListDataElement*>(source.get()), *expanded))
        {
            delete expanded;
            refused = true;
            break;
        }
        ASSERT_TRUE(parser.SetDefineForTest("D" + std::to_string(i), expanded));
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(parser.mErrorText, "List Too Large");
}

} // namespace

namespace
{
TEST(DescParser, NewLineEndsCommandsWhenAsked)
{
    std::string folder = FontTests::ScratchFolder("new_line_ends");
    std::string path = FontTests::WriteText(folder, "desc.txt", "A 1\n  2\n\nB 3; C 4\n\tD\n");
    RecordingParser parser;
    parser.mEndFlags = CMD_END_SEMICOLON | CMD_END_NEW_LINE;
    EXPECT_TRUE(parser.LoadFile(path));
    EXPECT_EQ(parser.mCommands, (std::vector<std::string>{"(A, 1, 2)", "(B, 3)", "(C, 4, D)"}));
    EXPECT_EQ(parser.mLines, (std::vector<int>{1, 4, 4}));
}
} // namespace
