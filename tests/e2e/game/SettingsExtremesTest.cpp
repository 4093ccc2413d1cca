// The game program started on a settings file whose values sit at the ends
// of their range: every number the application and the game read back (the
// volumes, the mute count, the screen mode, the window position, the custom
// cursors, the vertical sync, the run in progress, the 3D choice and the 3D
// test's cached verdict) at 0, -1, INT_MIN or INT_MAX, as a text, with 2 or
// 8 bytes, or missing, in a window and in full screen. Each case is one run
// of the real program on the virtual clock: it reaches the idle main menu,
// says in its debug output which numbers it refused, and writes the settings
// back within their ranges. The cases run in the sanitized build too (one
// short run each), so a sanitizer report fails them there.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProgram.h"

namespace
{
const char* const kKey = "SOFTWARE\\Kelvex\\Quobble";
const char* const kTest3DKey = "SOFTWARE\\Kelvex\\Quobble\\Test3D";
// The values of the application's key a case sets, with the range the
// program writes each in; the numbers out of range for the first five are
// refused with a debug line.
struct Setting
{
    const char* mName;
    long long mMin, mMax;
};
const Setting kRanged[] = {
    {"MusicVolume", 0, 100},       {"SfxVolume", 0, 100},         {"Muted", 0, 255},
    {"PreferredX", -32768, 32767}, {"PreferredY", -32768, 32767},
};
// Read as flags (0 or not). A 3D choice that is not 0 takes the software 3D
// device, which needs minutes to reach the menu: the cases keep it at 0
// where theirs would be another number (the unit tests read it so).
const char* const kFlags[] = {"ScreenMode", "CustomCursors", "WaitForVSync", "InProgress", "Is3D"};
// The 3D test's cached verdict; the display's name is the stand-in's.
const char* const kTest3DNumbers[] = {"Version", "MinVidMemory", "RecVidMemory"};
const char* const kTest3DTexts[] = {"FailureReason", "Warning"};
const char* const kDisplayGuid = "626F7551443365447669636530303037";

enum Form
{
    NUMBER,  // a REG_DWORD of 4 bytes
    TEXT,    // a REG_SZ
    SHORT,   // a REG_DWORD of 2 bytes
    LONG,    // a REG_DWORD of 8 bytes
    MISSING, // not there
};

struct Case
{
    const char* mName;
    Form mForm;
    int32_t mNumber;
    // ScreenMode 0 (a window) in place of the case's own form.
    bool mWindowed;
};

// Named in the test list by its name alone.
void PrintTo(const Case& theCase, std::ostream* theStream)
{
    *theStream << theCase.mName;
}

std::string Hex(const std::vector<uint8_t>& theBytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : theBytes)
    {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text.empty() ? "-" : text;
}

std::vector<uint8_t> LittleEndian(int32_t theValue, int theSize)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < theSize; ++i)
        bytes.push_back(i < 4 ? (uint8_t)((uint32_t)theValue >> (8 * i)) : 0);
    return bytes;
}

// One registry-file value line of the case's form.
std::string ValueLine(const std::string& theKey, const std::string& theName, Form theForm, int32_t theNumber)
{
    switch (theForm)
    {
    case NUMBER:
        return "V " + theKey + " " + theName + " 4 " + Hex(LittleEndian(theNumber, 4)) + "\n";
    case TEXT:
        return "V " + theKey + " " + theName + " 1 " + Hex({'9', '9', '9', 0}) + "\n";
    case SHORT:
        return "V " + theKey + " " + theName + " 4 " + Hex(LittleEndian(theNumber, 2)) + "\n";
    case LONG:
        return "V " + theKey + " " + theName + " 4 " + Hex(LittleEndian(theNumber, 8)) + "\n";
    case MISSING:
        break;
    }
    return "";
}

std::string RegistryFile(const Case& theCase)
{
    std::string text = "quobble-registry 1\nK SOFTWARE\nK SOFTWARE\\Kelvex\nK " + std::string(kKey) + "\nK " +
                       kTest3DKey + "\n";
    for (const Setting& s : kRanged)
        text += ValueLine(kKey, s.mName, theCase.mForm, theCase.mNumber);
    for (const char* name : kFlags)
    {
        bool number = theCase.mForm == NUMBER && theCase.mNumber != 0;
        if (std::string(name) == "ScreenMode" && theCase.mWindowed)
            text += ValueLine(kKey, name, NUMBER, 0);
        else if (std::string(name) == "Is3D" && number)
            text += ValueLine(kKey, name, NUMBER, 0); // see kFlags
        else
            text += ValueLine(kKey, name, theCase.mForm, theCase.mNumber);
    }
    for (const char* name : kTest3DNumbers)
        text += ValueLine(kTest3DKey, name, theCase.mForm, theCase.mNumber);
    // The verdict's texts as the case's form, beside a display that matches.
    text += std::string("V ") + kTest3DKey + " DisplayGUID 3 " + kDisplayGuid + "\n";
    for (const char* name : kTest3DTexts)
        text += ValueLine(kTest3DKey, name, theCase.mForm, theCase.mNumber);
    return text;
}

// A value of the registry file: its type and bytes.
struct Value
{
    int mType = -1;
    std::vector<uint8_t> mBytes;
    int32_t Number() const
    {
        uint32_t n = 0;
        for (size_t i = 0; i < mBytes.size() && i < 4; ++i)
            n |= (uint32_t)mBytes[i] << (8 * i);
        return (int32_t)n;
    }
};

// The values of the registry file by "key name".
std::map<std::string, Value> ReadRegistry(const std::string& thePath)
{
    std::map<std::string, Value> values;
    std::istringstream in(GameProgram::ReadFile(thePath));
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string tag, key, name, hex;
        Value value;
        if (!(words >> tag >> key >> name >> value.mType >> hex) || tag != "V")
            continue;
        for (size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2)
            value.mBytes.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
        values[key + " " + name] = value;
    }
    return values;
}

// One run of the program on the root's settings until the idle menu, a
// moment longer, then closed; its output (debug lines included) comes back.
// Returns the exit code.
int RunToTheIdleMenu(const std::string& theRoot, std::string& theOutput)
{
    std::ofstream(theRoot + "/script.txt") << "0 wait 600000 widget=3 screen=doors:0\n200 close\n";
    pid_t child =
        GameProgram::Start(theRoot, {},
                           {"QUOBBLE_INPUT_SCRIPT=" + theRoot + "/script.txt",
                            "QUOBBLE_STATE_LOG=" + theRoot + "/state.log", "QUOBBLE_DEBUG_OUTPUT=1"});
    int code = GameProgram::Finish(theRoot, child, theOutput, 900);
    EXPECT_EQ(theOutput.find("input script: no state line"), std::string::npos) << theOutput;
    EXPECT_NE(GameProgram::ReadFile(theRoot + "/state.log").find("widget=3 screen=doors:0"),
              std::string::npos)
        << "the idle menu was never reached";
    return code;
}

class SettingsExtremes : public testing::TestWithParam<Case>
{
};

const Case kCases[] = {
    {"Zero", NUMBER, 0, true},
    {"MinusOneInAWindow", NUMBER, -1, true},
    {"SmallestInAWindow", NUMBER, INT_MIN, true},
    {"LargestInAWindow", NUMBER, INT_MAX, true},
    // In full screen the window never moves, so the position read is the
    // one written back. (One number case only: the sanitized program takes
    // minutes to draw its way to the menu at the desktop's size.)
    {"Largest", NUMBER, INT_MAX, false},
    // Unreadable values leave the defaults: full screen, centred.
    {"Texts", TEXT, 0, false},
    {"TwoBytes", SHORT, INT_MAX, false},
    {"EightBytes", LONG, INT_MAX, false},
    {"Missing", MISSING, 0, false},
};
} // namespace

TEST_P(SettingsExtremes, StartsReachesTheMenuAndWritesSoundValuesBack)
{
    const Case& c = GetParam();
    std::string root = GameProgram::MakeRoot(std::string("quobble-settings-") + c.mName);
    std::ofstream(root + "/config/quobble/registry.txt") << RegistryFile(c);
    std::string output;
    ASSERT_EQ(RunToTheIdleMenu(root, output), 0) << output;
    for (const char* trouble : {"runtime error", "Sanitizer", "rror"})
        EXPECT_EQ(output.find(trouble), std::string::npos) << trouble << "\n" << output;

    // The numbers out of range are refused, each with its line.
    for (const Setting& s : kRanged)
    {
        bool refused = c.mForm == NUMBER && (c.mNumber < s.mMin || c.mNumber > s.mMax);
        std::string line =
            "Settings: " + std::string(s.mName) + " " + std::to_string(c.mNumber) + " is outside";
        EXPECT_EQ(output.find(line) != std::string::npos, refused) << line;
    }

    // Written back: every value a 4-byte number within its range.
    std::map<std::string, Value> saved = ReadRegistry(root + "/config/quobble/registry.txt");
    auto number = [&](const std::string& theKey, const char* theName, long long theMin, long long theMax)
    {
        auto it = saved.find(theKey + " " + theName);
        ASSERT_NE(it, saved.end()) << theName;
        EXPECT_EQ(it->second.mType, 4) << theName;
        ASSERT_EQ(it->second.mBytes.size(), 4u) << theName;
        EXPECT_GE(it->second.Number(), theMin) << theName;
        EXPECT_LE(it->second.Number(), theMax) << theName;
    };
    for (const Setting& s : kRanged)
        number(kKey, s.mName, s.mMin, s.mMax);
    number(kKey, "Muted", 0, 1);
    number(kKey, "ScreenMode", 0, 1);
    number(kKey, "CustomCursors", 0, 1);
    number(kKey, "WaitForVSync", 0, 1);
    number(kKey, "InProgress", 0, 0);
    if (saved.count(std::string(kKey) + " Is3D"))
        number(kKey, "Is3D", 0, 1);
    // The 3D test stored a verdict of its own in place of a damaged one.
    if (saved.count(std::string(kTest3DKey) + " Version"))
    {
        number(kTest3DKey, "Version", 2, 2);
        for (const char* name : kTest3DTexts)
            EXPECT_EQ(saved[std::string(kTest3DKey) + " " + name].mType, 1) << name;
    }
    GameProgram::RemoveRoot(root);
}

// A remembered window position at the end of its type: its sum with the
// window's width must not wrap, or the window lands off every screen, the
// display is set up again each frame and the loading screen never ends.
TEST(SettingsExtremesWindow, APositionAtTheEndOfItsTypeStillReachesTheMenu)
{
    std::string root = GameProgram::MakeRoot("quobble-settings-position");
    std::ofstream(root + "/config/quobble/registry.txt")
        << "quobble-registry 1\nK SOFTWARE\nK SOFTWARE\\Kelvex\nK " << kKey << "\n"
        << ValueLine(kKey, "ScreenMode", NUMBER, 0) << ValueLine(kKey, "PreferredX", NUMBER, 0x7FFFFFFF)
        << ValueLine(kKey, "PreferredY", NUMBER, 100);
    std::string output;
    ASSERT_EQ(RunToTheIdleMenu(root, output), 0) << output;
    std::map<std::string, Value> saved = ReadRegistry(root + "/config/quobble/registry.txt");
    EXPECT_LE(saved[std::string(kKey) + " PreferredX"].Number(), 32767);
    GameProgram::RemoveRoot(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsExtremes, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& theInfo)
                         { return std::string(theInfo.param.mName); });
