// Re-reading marked constants from a changed source file.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>

#include <fstream>
#include <string>

#include "framework/services/TunedValues.h"

int TunedInt();
double TunedDouble();
const char* TunedText();
int TunedPair();
int TunedNeverCalled();

namespace
{
// The sites' source as TunedSites.cpp has it, line for line, with the
// given text for lines 4 to 8 (the five marked functions).
void WriteSites(const char* const theLines[5])
{
    std::ofstream out("tuned-sites.cpp", std::ios::binary | std::ios::trunc);
    out << "#line 1\n// comment\n// comment\n";
    for (int i = 0; i < 5; ++i)
        out << theLines[i] << "\n";
}

// Runs the tool and returns what its message box said ("" for none).
std::string Reload(bool& theResult)
{
    testing::internal::CaptureStderr();
    theResult = Vesk::ReloadTunedValues();
    return testing::internal::GetCapturedStderr();
}
} // namespace

TEST(TunedValues, ChangedSourceGivesTheSitesTheirNewValues)
{
    setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
    std::string folder = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-tuned-" +
                         std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    bool result = true;

    // no site has run yet: nothing is parsed
    EXPECT_EQ(Reload(result), "[message box] MODVAL WARNING!: WARNING: No file changes detected.  Files parsed: "
                              "\r\n  none\n");
    EXPECT_FALSE(result);

    // the sites register when they first run and keep their values
    EXPECT_EQ(TunedInt(), 5);
    EXPECT_EQ(TunedDouble(), 1.5);
    EXPECT_STREQ(TunedText(), "plain");
    EXPECT_EQ(TunedPair(), 708);

    const char* const kChanged[5] = {
        "int TunedInt() { return M(0x2A); } // M(1) in a comment",
        "double TunedDouble() { return M(-2.25f); }",
        "const char* TunedText() { return M(\"say \\\"hi\\\"\\n\"); } /* M(3) */",
        "int TunedPair() { return M2(80) + SUM(1) + M1(70) * 100; }",
        "int TunedNeverCalled() { return M(90); }",
    };
    WriteSites(kChanged);
    // newer than the program file, however recently that was linked
    utimbuf later = {std::time(nullptr) + 60, std::time(nullptr) + 60};
    ASSERT_EQ(utime("tuned-sites.cpp", &later), 0);
    EXPECT_EQ(Reload(result), "");
    EXPECT_TRUE(result);
    EXPECT_EQ(TunedInt(), 42);
    EXPECT_EQ(TunedDouble(), -2.25);
    EXPECT_STREQ(TunedText(), "say \"hi\"\n");
    EXPECT_EQ(TunedPair(), 7080);
    // found in the program image although it never ran
    EXPECT_EQ(TunedNeverCalled(), 90);

    // the same file again: values are read, but no change is reported
    EXPECT_EQ(Reload(result), "[message box] MODVAL WARNING!: WARNING: No file changes detected.  Files parsed: "
                              "\r\n  tuned-sites.cpp\n");
    EXPECT_FALSE(result);

    struct Case
    {
        const char* mLines[5];
        const char* mMessage;
    };
    const Case kBroken[] = {
        {{"int TunedInt() { return M(abc); }", "", "", "", ""},
         "MODVAL ERROR: ERROR in tuned-sites.cpp on line 4.  Parsing Error."},
        {{"int TunedInt() { return M(12 ); }", "", "", "", ""},
         "MODVAL ERROR: ERROR in tuned-sites.cpp on line 4.  Parsing Error."},
        {{"", "", "const char* t = \"never closed;", "", ""},
         "MODVAL ERROR: ERROR in tuned-sites.cpp on line 6: Error parsing quotes"},
        {{"", "", "", "", "/* never closed"},
         "MODVAL ERROR: ERROR in tuned-sites.cpp on line 8: Error parsing c comment"},
        {{"", "", "", "", "// goes on \\"},
         "MODVAL ERROR: ERROR in tuned-sites.cpp on line 8: Error parsing c++ comment"},
        {{"", "", "", "", "const char* t = \"goes on \\"},
         "MODVAL ERROR: ERROR in tuned-sites.cpp on line 8: Error parsing quotes"},
    };
    for (const Case& c : kBroken)
    {
        WriteSites(c.mLines);
        EXPECT_EQ(Reload(result), std::string("[message box] ") + c.mMessage + "\n") << c.mMessage;
        EXPECT_FALSE(result);
    }
    // values set before a failure stay
    EXPECT_EQ(TunedInt(), 42);

    unlink("tuned-sites.cpp");
    EXPECT_EQ(Reload(result), "[message box] MODVAL ERROR!: ERROR: Unable to open tuned-sites.cpp for reparsing.\n");
    EXPECT_FALSE(result);
    ASSERT_EQ(chdir(old), 0);
    rmdir(folder.c_str());
}
