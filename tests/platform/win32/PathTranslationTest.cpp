#include <gtest/gtest.h>
#include <windows.h>

#include "TempTree.h"
#include "win32/HostExactNames.h"
#include "win32/HostPath.h"

using Win32Host::TranslatePath;
using Win32Host::TranslateSeparators;

TEST(PathTranslation, SeparatorsAndDrives)
{
    struct Case
    {
        const char* mIn;
        const char* mOut;
    } cases[] = {
        {"a\\b/c", "a/b/c"},      {"C:\\games\\x.png", "/games/x.png"},
        {"d:relative", "relative"}, {"\\tmp\\x", "/tmp/x"},
        {"", ""},                 {"1:notadrive", "1:notadrive"},
        {"dir\\", "dir/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateSeparators(c.mIn), c.mOut) << c.mIn;
    EXPECT_EQ(TranslateSeparators(nullptr), "");
}

TEST(PathTranslation, LooseNameRetriedWithoutCase)
{
    TempTree tree;
    tree.Folder("Data");
    tree.Folder("Data/Images");
    tree.File("Data/Images/Logo.PNG");
    const std::string root = tree.Root();
    struct Case
    {
        std::string mIn;
        std::string mOut;
    } cases[] = {
        {root + "\\data\\images\\logo.png", root + "/Data/Images/Logo.PNG"},
        {root + "/DATA/Images/LOGO.png", root + "/Data/Images/Logo.PNG"},
        // the part after the first miss is kept as written: a file to create
        {root + "\\data\\images\\New.txt", root + "/Data/Images/New.txt"},
        {root + "\\data\\nothing\\deeper\\x", root + "/Data/nothing/deeper/x"},
        {root + "\\data\\.\\images\\..\\images\\logo.png", root + "/Data/./Images/../Images/Logo.PNG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslatePath(c.mIn.c_str()), c.mOut) << c.mIn;
}

TEST(PathTranslation, ExactNamesTakePathsAsWritten)
{
    TempTree tree;
    tree.Folder("Data");
    tree.File("Data/Logo.PNG");
    const std::string miss = tree.Root() + "\\data\\logo.png";
    {
        Win32Host::ExactNames outer;
        {
            Win32Host::ExactNames inner;
            EXPECT_EQ(TranslatePath(miss.c_str()), tree.Root() + "/data/logo.png");
        }
        EXPECT_EQ(TranslatePath(miss.c_str()), tree.Root() + "/data/logo.png");
        EXPECT_EQ(TranslatePath((tree.Root() + "\\Data\\Logo.PNG").c_str()), tree.Root() + "/Data/Logo.PNG");
    }
    EXPECT_EQ(TranslatePath(miss.c_str()), tree.Root() + "/Data/Logo.PNG");
}

TEST(PathTranslation, ExactNameWinsOverOtherCase)
{
    TempTree tree;
    tree.File("readme", "lower");
    tree.File("README", "upper");
    EXPECT_EQ(TranslatePath((tree.Root() + "\\README").c_str()), tree.Root() + "/README");
    EXPECT_EQ(TranslatePath((tree.Root() + "\\readme").c_str()), tree.Root() + "/readme");
}

TEST(PathTranslation, RelativeToWorkingFolder)
{
    TempTree tree;
    tree.Folder("Sub");
    tree.File("Sub/File.txt", "hello");
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_TRUE(SetCurrentDirectoryA(tree.Root().c_str()));
    EXPECT_EQ(TranslatePath("sub\\file.TXT"), "Sub/File.txt");
    FILE* f = win_fopen("SUB\\FILE.TXT", "rt");
    ASSERT_NE(f, nullptr);
    char text[8] = {};
    EXPECT_EQ(fread(text, 1, 7, f), 5u);
    EXPECT_STREQ(text, "hello");
    fclose(f);
    ASSERT_EQ(chdir(old), 0);
}

TEST(PathTranslation, WideTextRoundTrip)
{
    const std::u16string wide = u"caf\u00e9 \U0001F600";
    EXPECT_EQ(Win32Host::Utf8FromWide(wide.c_str()), "caf\xc3\xa9 \xf0\x9f\x98\x80");
    EXPECT_EQ(Win32Host::WideFromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80"), wide);
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(Win32Host::Utf8FromWide(lone), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(Win32Host::WideFromUtf8("\xff"), u"\uFFFD");
}
