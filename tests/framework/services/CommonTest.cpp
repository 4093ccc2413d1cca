#include <gtest/gtest.h>

#include "tests/UnprivilegedChild.h"
#include <windows.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "framework/services/Common.h"

using namespace Vesk;

TEST(CommonNumbers, ParseInt)
{
    struct Case
    {
        const char* mText;
        bool mOk;
        int mValue;
    } cases[] = {
        {"0x1F", true, 31},  {"0X1f", true, 31},   {"-x1F", true, -31},  {"-0x1F", false, 0},
        {"x1F", false, 0},   {"+5", false, 0},     {" 5", false, 0},     {"5 ", false, 0},
        {"0x", true, 0},     {"-", true, 0},       {"4294967295", true, -1}, {"", false, 0},
        {"123", true, 123},  {"-42", true, -42},   {"12a", false, 0},    {"0xfg", false, 0},
        {"00x1", false, 0},  {"1x1", false, 0},
    };
    for (const Case& c : cases)
    {
        int value = 99;
        EXPECT_EQ(ParseInt(c.mText, value), c.mOk) << c.mText;
        EXPECT_EQ(value, c.mValue) << c.mText;
        int wide = 99;
        EXPECT_EQ(ParseIntWide(WidenBytes(c.mText), wide), c.mOk) << c.mText;
        EXPECT_EQ(wide, c.mValue) << c.mText;
    }
    int value = 5;
    EXPECT_FALSE(ParseIntWide(u"1\u0131", value)); // a unit above 255 is no digit
}

TEST(CommonNumbers, ParseDouble)
{
    struct Case
    {
        const char* mText;
        bool mOk;
        double mValue;
    } cases[] = {
        {"5.", true, 5.0},   {".5", true, 0.5},      {".", true, 0.0},    {"1.2.3", false, 0.0},
        {"1e5", false, 0.0}, {"", false, 0.0},       {"+1", false, 0.0},  {"-2.25", true, -2.25},
        {"12", true, 12.0},  {"3.x", false, 0.0},
    };
    for (const Case& c : cases)
    {
        double value = 99;
        EXPECT_EQ(ParseDouble(c.mText, value), c.mOk) << c.mText;
        EXPECT_DOUBLE_EQ(value, c.mValue) << c.mText;
    }
    double negativeZero = 1;
    EXPECT_TRUE(ParseDouble("-", negativeZero));
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(CommonText, CaseSpacesAndWidening)
{
    EXPECT_EQ(UppercaseOf("abc\xe9z1"), "ABC\xe9Z1");
    EXPECT_EQ(UppercaseTransformed("mIx"), "MIX");
    EXPECT_EQ(LowercaseOf("ABC\xc9Z"), "abc\xc9z");
    EXPECT_EQ(TrimSpaces("  \t "), "");
    EXPECT_EQ(TrimSpaces("\r\n a b \v\f"), "a b");
    EXPECT_EQ(TrimSpaces("\xa0x\xa0"), "\xa0x\xa0");
    EXPECT_EQ(WidenBytes("A\xe9\xff"), WideString(u"A\u00e9\u00ff"));
    EXPECT_EQ(CopyText("same"), "same");
}

TEST(CommonText, NarrowKeepsLatin1AndRefusesTheRest)
{
    struct Case
    {
        WideString mWide;
        std::string mNarrow;
    } cases[] = {
        {u"abc", "abc"},
        {u"caf\u00e9 \u00ff", "caf\xe9 \xff"},
        {u"x\u0100", ""},
        {u"\u20ac", ""},
        {u"", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(NarrowWithLocale(c.mWide), c.mNarrow);
        EXPECT_EQ(ToNarrowText(c.mWide), c.mNarrow);
    }
    EXPECT_EQ(NarrowWithLocale(WidenBytes(std::string(20000, '\xe9'))), std::string(20000, '\xe9'));
}

TEST(CommonText, FindIgnoringCase)
{
    struct Case
    {
        const char* mText;
        const char* mPart;
        int mIndex;
    } cases[] = {
        {"Radeon 9600", "RADEON", 0}, {"", "", -1},   {"abc", "", 0},       {"GeForce FX", "fx", 8},
        {"abc", "abcd", -1},          {"aab", "AB", 1}, {"abc", "x", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindIgnoringCase(c.mText, c.mPart), c.mIndex) << c.mText << " / " << c.mPart;
}

TEST(CommonText, GroupThousands)
{
    struct Case
    {
        int mValue;
        const char* mText;
    } cases[] = {
        {999, "999"}, {1000, "1,000"}, {-5, ""}, {0, "0"}, {1234567, "1,234,567"}, {2147483647, "2,147,483,647"},
        {100000, "100,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupThousands(c.mValue), c.mText) << c.mValue;
}

TEST(CommonText, FormatTextAcrossBufferSizes)
{
    EXPECT_EQ(FormatText("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(FormatText("%s", ""), "");
    for (size_t length : {160u, 161u, 320u, 321u, 5000u})
    {
        std::string text(length, 'q');
        EXPECT_EQ(FormatText("%s", text.c_str()), text) << length;
    }
    // the longest text kept is the last heap size tried
    std::string huge(1400000, 'z');
    std::string result = FormatText("%s", huge.c_str());
    EXPECT_EQ(result.size(), 1310720u);
    EXPECT_EQ(result, huge.substr(0, 1310720));
}

TEST(CommonText, EscapeUrlText)
{
    EXPECT_EQ(EscapeUrlText("a b?c&d'e+f%g\t\r\n\xe9/"), "a%20b%3Fc%26d%27e%2Bf%25g%09%0D%0A\xe9/");
}

TEST(CommonText, SubstituteDefines)
{
    DefinesMap defines = {{"name", "World"}, {"greet", "Hello %name%"}, {"self", "<%self%>"},
                          {"a", "%b%"},      {"b", "%a%"},             {"twice", "%twice%%twice%"}};
    struct Case
    {
        const char* mText;
        const char* mResult;
    } cases[] = {
        {"%greet%!", "Hello World!"}, {"%missing%x", "x"}, {"100% sure", "100% sure"},
        {"%Name%", ""},               {"%%", ""},          {"a%name%b%", "aWorldb%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubstituteDefines(defines, c.mText), c.mResult) << c.mText;
    // references that never run out end with the text bounded
    for (const char* cycle : {"%self%", "%a%", "%twice%"})
    {
        std::string result = SubstituteDefines(defines, cycle);
        EXPECT_LE(result.size(), 4u << 20) << cycle;
    }
}

TEST(CommonPaths, ResolvePathAgainst)
{
    struct Case
    {
        const char* mPath;
        const char* mBase;
        const char* mResult;
    } cases[] = {
        {"..\\data\\a.png", "C:\\games\\app", "C:\\games\\data\\a.png"},
        {"\\tmp\\x", "C:\\games\\app", "C:\\tmp\\x"},
        {"./x", "C:\\games\\app", "C:\\games\\app\\x"},
        {"D:\\x", "C:\\anything", "D:\\x"},
        {"a\\..\\b", "C:\\d", "C:\\d\\a\\..\\b"},
        {"a/b", "", "a/b"},
        {"a\\b/c", "", "a\\b\\c"},
        {"../../x", "/home/u/", "/x"},
        {"../x", "..", "../../x"},
        {"../x", "games", "x"},
        {"x", "/base", "/base/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePathAgainst(c.mPath, c.mBase), c.mResult) << c.mPath << " against " << c.mBase;
}

TEST(CommonPaths, PartsOfPaths)
{
    struct Case
    {
        const char* mPath;
        const char* mStem;
        const char* mDirectory;
        const char* mStripped;
        const char* mEnsured;
    } cases[] = {
        {"dir.old\\readme", "readme", "dir.old", "dir.old\\readme", "dir.old\\readme\\"},
        {".cfg", "", "", ".cfg", ".cfg\\"},
        {"a/b\\c", "c", "a/b", "a/b\\c", "a/b\\c\\"},
        {"images/logo.png", "logo", "images", "images/logo.png", "images/logo.png\\"},
        {"plain", "plain", "", "plain", "plain\\"},
        {"folder/", "", "folder", "folder", "folder/"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FileStemOf(c.mPath), c.mStem) << c.mPath;
        EXPECT_EQ(DirectoryPartOf(c.mPath), c.mDirectory) << c.mPath;
        EXPECT_EQ(StripTrailingSeparator(c.mPath), c.mStripped) << c.mPath;
        EXPECT_EQ(EnsureTrailingSeparator(c.mPath), c.mEnsured) << c.mPath;
    }
}

namespace
{
class CommonFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quobble-common-XXXXXX";
        mRoot = mkdtemp(pattern);
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + mRoot + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    void Write(const std::string& relative)
    {
        std::ofstream(mRoot + "/" + relative) << "data";
    }
    bool Exists(const std::string& relative)
    {
        struct stat info;
        return lstat((mRoot + "/" + relative).c_str(), &info) == 0;
    }
    std::string mRoot;
};
}

TEST_F(CommonFiles, MakeDirectoryPathAndExistence)
{
    MakeDirectoryPath(mRoot + "\\one\\two/three");
    EXPECT_TRUE(PathExists(mRoot + "\\one\\two\\three"));
    EXPECT_TRUE(PathExists(mRoot + "\\ONE"));
    EXPECT_FALSE(PathExists(mRoot + "\\one\\missing"));
    MakeDirectoryPath(mRoot + "\\one\\two"); // already there: ignored
    Write("one/file.txt");
    int64_t seconds = FileModifiedSeconds(mRoot + "\\one\\file.txt");
    EXPECT_LE(std::llabs(seconds - static_cast<int64_t>(time(nullptr))), 600);
    EXPECT_EQ(FileModifiedSeconds(mRoot + "\\none"), 0);
}

TEST_F(CommonFiles, DeleteFolderTreeNeverFollowsLinks)
{
    MakeDirectoryPath(mRoot + "/tree/sub/deeper");
    Write("tree/a.txt");
    Write("tree/sub/b.txt");
    Write("tree/sub/deeper/c.txt");
    MakeDirectoryPath(mRoot + "/outside");
    Write("outside/precious.txt");
    ASSERT_EQ(symlink((mRoot + "/outside").c_str(), (mRoot + "/tree/sub/dirlink").c_str()), 0);
    ASSERT_EQ(symlink((mRoot + "/outside/precious.txt").c_str(), (mRoot + "/tree/filelink").c_str()), 0);
    ASSERT_EQ(symlink((mRoot + "/outside").c_str(), (mRoot + "/toplink").c_str()), 0);

    EXPECT_TRUE(DeleteFolderTree(mRoot + "\\tree"));
    EXPECT_FALSE(Exists("tree"));
    EXPECT_TRUE(DeleteFolderTree(mRoot + "\\toplink\\"));
    EXPECT_FALSE(Exists("toplink"));
    EXPECT_TRUE(Exists("outside/precious.txt"));

    EXPECT_FALSE(DeleteFolderTree("a"));
    EXPECT_FALSE(DeleteFolderTree(mRoot + "\\missing"));
}

TEST(CommonFilesUnprivileged, DeleteFolderTreeReportsWhatItCouldNotRemove)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // exit codes: 0 all held, 1..3 the failed step
    EXPECT_EXIT(
        {
            std::string root = UnprivilegedChild::BecomeOrdinaryUser();
            MakeDirectoryPath(root + "/tree/locked");
            for (const char* name : {"/tree/locked/stays.txt", "/tree/goes.txt"})
                if (FILE* f = std::fopen((root + name).c_str(), "w"))
                    std::fclose(f);
            chmod((root + "/tree/locked").c_str(), 0555);
            int failed = 0;
            if (DeleteFolderTree(root + "/tree"))
                failed = 1;
            else if (PathExists(root + "/tree/goes.txt"))
                failed = 2;
            else if (!PathExists(root + "/tree/locked/stays.txt"))
                failed = 3;
            chmod((root + "/tree/locked").c_str(), 0755);
            DeleteFolderTree(root);
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CommonFiles, CurrentDirectoryAndAbsolutePaths)
{
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(mRoot.c_str()), 0);
    char real[4096];
    ASSERT_NE(realpath(mRoot.c_str(), real), nullptr);
    EXPECT_EQ(CurrentDirectory(), real);
    EXPECT_EQ(AbsolutePathOf("x/y"), std::string(real) + "/x/y");
    ASSERT_EQ(chdir(old), 0);
}

TEST(CommonSystem, WritableDataFolderAndEveryoneAccess)
{
    EXPECT_TRUE(IsWindowsVistaOrLater());
    EXPECT_FALSE(IsWindows9x());
    EXPECT_EQ(GetWritableDataFolder(), "");
    SetWritableDataFolder("C:\\data");
    EXPECT_EQ(GetWritableDataFolder(), "C:\\data\\");
    SetWritableDataFolder("/home/u/");
    EXPECT_EQ(GetWritableDataFolder(), "/home/u/");
    SetWritableDataFolder("");
    EXPECT_EQ(GetWritableDataFolder(), "");
    // the grant succeeds without opening the folder to anyone else
    std::string folder = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-grant-" +
                         std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_TRUE(GrantEveryoneAccess(folder));
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    rmdir(folder.c_str());
}

TEST(CommonSystem, OlderWindowsKeepsTheFolderEmpty)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // a fresh process, since the version answer is kept once computed
    EXPECT_EXIT(
        {
            setenv("QUOBBLE_WINDOWS_VERSION", "5.1", 1);
            SetWritableDataFolder("C:\\x");
            exit(GetWritableDataFolder().empty() && !IsWindowsVistaOrLater() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(CommonDecode, XmlEntities)
{
    struct Case
    {
        const char* mText;
        const char* mDecoded;
    } cases[] = {
        {"&#65;&#x42;&lt;&bogus;x", "AB<&x"},
        {"&#X41;", "&"},
        {"&#;", "&"},
        {"a & b", "a & b"},
        {"a &x; b", "a & b"},
        {"&amp;&gt;&quot;&apos;&nbsp;&cr;", "&>\"' \n"},
        {"&LT;", "&"},
        {"&#321;", "A"}, // 0x141: the low 8 bits
        {"&#zz;", "&"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DecodeXmlEntities(c.mText), c.mDecoded) << c.mText;
    }
    EXPECT_EQ(DecodeXmlEntitiesWide(u"&#321;&#x20AC;&lt;"), WideString(u"\u0141\u20ac<"));
}

TEST(CommonDecode, Utf8Sequences)
{
    struct Case
    {
        std::string mBytes;
        int mAvailable;
        int mUsed;
        char16_t mUnit;
    } cases[] = {
        {"A", 1, 1, u'A'},
        {"\xC0\x80", 2, 0, 0},
        {"\xE0\x80\x80", 3, 0, 0},
        {"\xED\xA0\x80", 3, 0, 0},
        {"\x80", 1, 0, 0},
        {"\xEF\xBB\xBF", 3, 3, 0xFEFF},
        {"\xC3", 1, 0, 0},
        {"\xC3\xA9", 2, 2, 0xE9},
        {"\xC3\x41", 2, 0, 0},
        {"\xEF\xBF\xBE", 3, 0, 0},
        {"\xF0\x9F\x98\x80", 4, 4, 0xFFFD},
        {"\xF0\x8F\xBF\xBF", 4, 0, 0},
        {"\xFC\x80\x80\x80\x80\x80", 6, 0, 0},
        {"\xE2\x82\xAC", 2, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const char* pointer = c.mBytes.c_str();
        const char* start = pointer;
        char16_t unit = 0;
        EXPECT_EQ(DecodeUtf8Sequence(pointer, c.mAvailable, unit), c.mUsed) << testing::PrintToString(c.mBytes);
        EXPECT_EQ(pointer - start, c.mUsed);
        if (c.mUsed > 0)
        {
            EXPECT_EQ(unit, c.mUnit);
        }
    }
}
