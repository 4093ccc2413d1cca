#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "updater/WideCommon.h"

using namespace VeskCommon;
using TestSupport::Utf8;

TEST(WideCommon, ParseWideInt)
{
    struct Case
    {
        const char16_t* text;
        bool ok;
        int value;
    } cases[] = {
        {u"-12", true, -12},           {u"0x1f", true, 31},        {u"0X1f", true, 31},
        {u"-x1F", true, -31},          {u"12a", false, 0},         {u"", false, 0},
        {u"-", true, 0},               {u"0x", true, 0},           {u"2147483647", true, 2147483647},
        {u"-2147483648", true, INT32_MIN}, {u"2147483648", false, 0}, {u"4294967296", false, 0},
        {u"0xFFFFFFFF", false, 0},     {u"99999999999999999999", false, 0}, {u"1x2", false, 0},
    };
    for (const Case& c : cases)
    {
        int value = 77;
        EXPECT_EQ(ParseWideInt(c.text, value), c.ok) << Utf8(c.text);
        EXPECT_EQ(value, c.value) << Utf8(c.text);
    }
}

TEST(WideCommon, DecodeWideEntities)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* decoded;
    } cases[] = {
        {u"&lt;b&gt; &#65;&#x42; x", u"<b> AB x"},
        {u"&amp;&quot;&apos;&nbsp;&cr;", u"&\"' \n"},
        // an '&' that starts no entity stays, and nothing after it is lost
        {u"a & b; c", u"a & b; c"},
        {u"&xyz; x", u"&xyz; x"},
        {u"tail &", u"tail &"},
        {u"&#; &#x; &#X41; &#xZZ;", u"&#; &#x; &#X41; &#xZZ;"},
        {u"&#0; &#70000; &#-1;", u"&#0; &#70000; &#-1;"},
        {u"&averyveryverylongname;", u"&averyveryverylongname;"},
        {u"&amp;lt;", u"&lt;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(DecodeWideEntities(c.text)), Utf8(c.decoded)) << Utf8(c.text);
}

TEST(WideCommon, ResolveWidePath)
{
    struct Case
    {
        const char16_t* path;
        const char16_t* base;
        const char16_t* result;
    } cases[] = {
        {u"..\\data\\a.txt", u"C:\\game\\bin", u"C:/game/data/a.txt"},
        {u"*.*", u"C:\\tmp", u"C:/tmp/*.*"},
        {u"a.txt", u"", u"a.txt"},
        {u"/x/y", u"C:/base", u"C:/x/y"},
        {u"sub\\f.bin", u"/tmp/inst", u"/tmp/inst/sub/f.bin"},
        {u"./a", u"/tmp/inst/", u"/tmp/inst/a"},
        {u"../../a", u"/x", u"a"},
        {u"../a", u"rel/..", u"rel/../../a"},
        {u"D:\\abs", u"/tmp", u"D:\\abs"},
        {u"\\\\server\\share", u"/tmp", u"\\\\server\\share"},
        {u"a", u"//srv/share", u"//srv/share/a"},
        {u"..\\a", u"//srv/share/dir", u"//srv/share/a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(ResolveWidePath(c.path, c.base)), Utf8(c.result))
            << Utf8(c.path) << " in " << Utf8(c.base);
}

TEST(WideCommon, SmallTextFunctions)
{
    EXPECT_EQ(Utf8(FolderPartOf(u"a/b\\c")), "a/b");
    EXPECT_EQ(Utf8(FolderPartOf(u"name")), "");
    EXPECT_EQ(Utf8(StripTrailingSlash(u"http://h/base//")), "http://h/base/");
    EXPECT_EQ(Utf8(StripTrailingSlash(u"x")), "x");
    EXPECT_EQ(Utf8(UppercaseWideText(u"abc.Txt")), "ABC.TXT");
    EXPECT_EQ(WidenText("\xE9"), std::u16string(1, u'\u00E9'));
    bool narrow = true;
    EXPECT_EQ(NarrowText(u"a\u0142b", &narrow), std::string("aBb"));
    EXPECT_FALSE(narrow);

    BSTR slot = nullptr;
    EXPECT_FALSE(AssignBstr(nullptr, u"x"));
    EXPECT_TRUE(AssignBstr(&slot, u"first"));
    EXPECT_TRUE(AssignBstr(&slot, u"second one"));
    EXPECT_EQ(Utf8(WideFromBstr(slot)), "second one");
    SysFreeString(slot);
    EXPECT_EQ(WideFromBstr(nullptr), u"");
}

TEST(WideCommon, FormatWideText)
{
    EXPECT_EQ(Utf8(FormatWideText(u"tmp%08X", 0x1234abcdu)), "tmp1234ABCD");
    EXPECT_EQ(Utf8(FormatWideText(u"Error in %s on line %d\n%s", u"", 7, u"msg")),
              "Error in  on line 7\nmsg");
    EXPECT_EQ(Utf8(FormatWideText(u"[%5d|%-3s|%02x|%c|%%]", -42, u"a", 5u, 'z')),
              "[  -42|a  |05|z|%]");
    std::u16string longText(1000, u'q');
    EXPECT_EQ(FormatWideText(u"%s!", longText.c_str()), longText + u"!");
    std::u16string tooLong(1310721, u'q');
    EXPECT_TRUE(FormatWideText(u"%s", tooLong.c_str()).empty());
}

TEST(WideCommonFiles, MakeFolderPathCreatesEveryLevel)
{
    TestSupport::ScratchFolder scratch;
    MakeFolderPath(scratch.Wide("a\\b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Path() / "a/b/c"));
    EXPECT_TRUE(FileExists(scratch.Wide("a/b")));
    EXPECT_FALSE(FileExists(scratch.Wide("a/none")));
    MakeFolderPath(scratch.Wide("a/b/c")); // existing: nothing happens
    TestSupport::WriteFile(scratch.Path() / "a/data.bin", "x");
    EXPECT_TRUE(FileExists(scratch.Wide("a/data.bin")));
    EXPECT_FALSE(FileExists(scratch.Wide("a/*.bin"))); // a name, never a pattern
    EXPECT_FALSE(FileExists(scratch.Wide("a/dat?.bin")));
    EXPECT_FALSE(FileExists(u""));
}

TEST(WideCommonFiles, CopyFolderTreeCopiesNestedFiles)
{
    TestSupport::ScratchFolder scratch;
    TestSupport::WriteFile(scratch.Path() / "src/top.txt", "top");
    TestSupport::WriteFile(scratch.Path() / "src/sub/deep/x.bin", std::string("\0\1\2", 3));
    std::filesystem::create_directories(scratch.Path() / "src/empty");
    ASSERT_TRUE(CopyFolderTree(scratch.Wide("src"), scratch.Wide("dst")));
    EXPECT_EQ(TestSupport::TreeContents(scratch.Path() / "dst"),
              TestSupport::TreeContents(scratch.Path() / "src"));

    EXPECT_FALSE(CopyFolderTree(scratch.Wide("missing"), scratch.Wide("dst2")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "dst2"));
}

TEST(WideCommonFiles, CopyFolderTreeRefusesLinksAndDevices)
{
    struct Case
    {
        const char* name;
        void (*make)(const std::filesystem::path& where);
    } cases[] = {
        {"file link", [](const std::filesystem::path& p) {
             std::filesystem::create_symlink("/etc/hostname", p / "sub/link");
         }},
        {"folder link", [](const std::filesystem::path& p) {
             std::filesystem::create_directory_symlink("/etc", p / "sub/link");
         }},
        {"dangling link", [](const std::filesystem::path& p) {
             std::filesystem::create_symlink("/nowhere/at/all", p / "sub/link");
         }},
        {"pipe", [](const std::filesystem::path& p) {
             ASSERT_EQ(mkfifo((p / "sub/pipe").c_str(), 0600), 0);
         }},
    };
    for (const Case& c : cases)
    {
        TestSupport::ScratchFolder scratch;
        TestSupport::WriteFile(scratch.Path() / "src/sub/a.txt", "a");
        c.make(scratch.Path() / "src");
        EXPECT_FALSE(CopyFolderTree(scratch.Wide("src"), scratch.Wide("dst"))) << c.name;
        for (const auto& entry : TestSupport::TreeContents(scratch.Path() / "dst"))
            EXPECT_NE(entry.second, "<link>") << c.name << ": " << entry.first;
    }
}

TEST(WideCommonFiles, DeleteFolderTreeRemovesLinksNotTheirTargets)
{
    TestSupport::ScratchFolder scratch;
    TestSupport::WriteFile(scratch.Path() / "keep/precious.txt", "keep");
    TestSupport::WriteFile(scratch.Path() / "doomed/sub/a.txt", "a");
    std::filesystem::create_directory_symlink(scratch.Path() / "keep", scratch.Path() / "doomed/sub/l");
    EXPECT_TRUE(DeleteFolderTree(scratch.Wide("doomed")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "doomed"));
    EXPECT_EQ(TestSupport::ReadFile(scratch.Path() / "keep/precious.txt"), "keep");
}
