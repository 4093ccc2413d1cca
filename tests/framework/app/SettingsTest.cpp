// Registry settings through the application and its data files.
#include "AppFixture.h"

#include <dirent.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

#include "framework/services/Buffer.h"

namespace
{
class Settings : public AppEnvironment
{
};

bool ReadRaw(const char* thePath, const char* theName, DWORD& theType, std::string& theBytes)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, thePath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    BYTE data[256];
    DWORD size = sizeof(data);
    LONG result = RegQueryValueExA(key, theName, nullptr, &theType, data, &size);
    RegCloseKey(key);
    theBytes.assign((const char*)data, result == ERROR_SUCCESS ? size : 0);
    return result == ERROR_SUCCESS;
}
std::vector<std::string> FolderEntries(const std::string& thePath)
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(thePath.c_str()))
    {
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST_F(Settings, EmptyKeyTouchesNothing)
{
    TestBaseApp app;
    EXPECT_FALSE(app.SettingWriteInt("MusicVolume", 5));
    int value = 0;
    EXPECT_FALSE(app.SettingReadInt("MusicVolume", value));
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
    EXPECT_FALSE(mScratch.Exists("config/quobble/registry.txt"));
}

TEST_F(Settings, KeyPathsAndValueNames)
{
    TestBaseApp app;
    app.mRegistryKey = "Kelvex\\Quobble\\";
    ASSERT_TRUE(app.SettingWriteInt("Plain", 7));
    ASSERT_TRUE(app.SettingWriteText("A\\B\\C", "deep"));
    DWORD type;
    std::string bytes;
    ASSERT_TRUE(ReadRaw("SOFTWARE\\Kelvex\\Quobble", "Plain", type, bytes));
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    ASSERT_TRUE(ReadRaw("SOFTWARE\\Kelvex\\Quobble\\A\\B", "C", type, bytes));
    EXPECT_EQ(bytes, "deep");

    app.mRegistryKey = "Kelvex\\Quobble";
    int value = 0;
    EXPECT_TRUE(app.SettingReadInt("Plain", value));
    EXPECT_EQ(value, 7);
    // A text is no number, even when it has four bytes.
    ASSERT_TRUE(app.SettingWriteText("Four", "abcd"));
    value = 99;
    EXPECT_FALSE(app.SettingReadInt("Four", value));
    EXPECT_EQ(value, 99);
    ASSERT_TRUE(app.SettingWriteText("Empty", ""));
    ASSERT_TRUE(ReadRaw("SOFTWARE\\Kelvex\\Quobble", "Empty", type, bytes));
    EXPECT_EQ(type, (DWORD)REG_SZ);
    EXPECT_EQ(bytes.size(), 0u);
    app.SettingErase("Plain");
    EXPECT_FALSE(app.SettingReadInt("Plain", value));
}

TEST_F(Settings, TextsReadBackTerminated)
{
    TestBaseApp app;
    app.mRegistryKey = "Kelvex\\Quobble";
    // Stored without a terminator, as SettingWriteText stores it.
    ASSERT_TRUE(app.SettingWriteText("Test3D\\RuntimeError", "SetRenderTarget: DDERR_GENERIC"));
    std::string text = "left over";
    ASSERT_TRUE(app.SettingReadText("Test3D\\RuntimeError", text));
    EXPECT_EQ(text, "SetRenderTarget: DDERR_GENERIC");
    EXPECT_FALSE(app.SettingReadText("Missing", text));
}

TEST_F(Settings, FailedWritesAreReported)
{
    // The registry's folder cannot be made: the write must say so.
    mScratch.Write("blocked", "a file where the folder should be");
    setenv("XDG_CONFIG_HOME", mScratch.Path("blocked").c_str(), 1);
    TestBaseApp app;
    app.mRegistryKey = "Kelvex\\Quobble";
    EXPECT_FALSE(app.SettingWriteInt("MusicVolume", 1));
}

TEST_F(Settings, SavedValuesAndTheirScales)
{
    {
        TestBaseApp app;
        app.mRegistryKey = "Kelvex\\Quobble";
        app.mMusicVolume = 0.29;
        app.mSfxVolume = 1.0;
        app.mMuteCount = 2;
        app.mAutoMuteCount = 1;
        app.mIsWindowed = true;
        app.mPreferredX = -5;
        app.mPreferredY = 40;
        app.SaveSettings();
    }
    struct Case
    {
        const char* mName;
        int mValue;
    } cases[] = {{"MusicVolume", 28},  {"SfxVolume", 100}, {"Muted", 1},
                 {"ScreenMode", 0},    {"PreferredX", -5}, {"PreferredY", 40},
                 {"CustomCursors", 0}, {"InProgress", 0},  {"WaitForVSync", 0}};
    TestBaseApp app;
    app.mRegistryKey = "Kelvex\\Quobble";
    for (const Case& c : cases)
    {
        int value = 12345;
        EXPECT_TRUE(app.SettingReadInt(c.mName, value)) << c.mName;
        EXPECT_EQ(value, c.mValue) << c.mName;
    }
}

TEST_F(Settings, LoadedValuesAndTheRunInProgress)
{
    TestBaseApp writer;
    writer.mRegistryKey = "Kelvex\\Quobble";
    writer.SettingWriteInt("MusicVolume", 28);
    writer.SettingWriteInt("Muted", 3);
    writer.SettingWriteInt("ScreenMode", 5);
    writer.SettingWriteInt("InProgress", 1);
    writer.SettingWriteText("SfxVolume", "bad!"); // wrong type: ignored

    TestBaseApp app;
    app.mRegistryKey = "Kelvex\\Quobble";
    app.LoadSettings();
    EXPECT_TRUE(app.mSettingsLoaded);
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.28);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.85);
    EXPECT_EQ(app.mMuteCount, 3);
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_FALSE(app.mLastRunClean);
    int inProgress = 0;
    ASSERT_TRUE(app.SettingReadInt("InProgress", inProgress));
    EXPECT_EQ(inProgress, 1);

    // A screen saver run leaves the marker of the last real run alone.
    writer.SettingWriteInt("InProgress", 0);
    TestBaseApp saver;
    saver.mRegistryKey = "Kelvex\\Quobble";
    saver.mScreenSaverMode = true;
    saver.LoadSettings();
    EXPECT_TRUE(saver.mLastRunClean);
    ASSERT_TRUE(saver.SettingReadInt("InProgress", inProgress));
    EXPECT_EQ(inProgress, 0);
}

// Each value the application reads back from its settings at the ends of
// its type, as a text, with a size of 2 or 8 bytes and missing: a number in
// its range is taken; anything else leaves the default, and a number out of
// range says so in the debug output. What is saved next is within range.
TEST_F(Settings, EveryValueAtItsExtremes)
{
    struct Setting
    {
        const char* mName;
        int mMin, mMax;                     // the range a number is taken in
        int (*mMeaning)(int);               // what the application makes of a taken number
        int (*mLoaded)(const TestBaseApp&); // the same, read off the application
        int mDefault;
        int mSavedMin, mSavedMax;
    };
    auto same = [](int v) { return v; };
    auto isZero = [](int v) { return v == 0 ? 1 : 0; };
    auto notZero = [](int v) { return v != 0 ? 1 : 0; };
    const Setting kSettings[] = {
        {"MusicVolume", 0, 100, same, [](const TestBaseApp& a) { return (int)std::lround(a.mMusicVolume * 100); },
         85, 0, 100},
        {"SfxVolume", 0, 100, same, [](const TestBaseApp& a) { return (int)std::lround(a.mSfxVolume * 100); }, 85,
         0, 100},
        {"Muted", 0, 255, same, [](const TestBaseApp& a) { return a.mMuteCount; }, 0, 0, 1},
        {"ScreenMode", INT_MIN, INT_MAX, isZero, [](const TestBaseApp& a) { return a.mIsWindowed ? 1 : 0; }, 0, 0,
         1},
        {"PreferredX", -32768, 32767, same, [](const TestBaseApp& a) { return a.mPreferredX; }, -1, -32768, 32767},
        {"PreferredY", -32768, 32767, same, [](const TestBaseApp& a) { return a.mPreferredY; }, -1, -32768, 32767},
        {"CustomCursors", INT_MIN, INT_MAX, notZero, [](const TestBaseApp& a) { return a.mCustomCursors ? 1 : 0; },
         0, 0, 1},
        {"WaitForVSync", INT_MIN, INT_MAX, notZero, [](const TestBaseApp& a) { return a.mWaitForVSync ? 1 : 0; },
         0, 0, 1},
        {"InProgress", INT_MIN, INT_MAX, isZero, [](const TestBaseApp& a) { return a.mLastRunClean ? 1 : 0; }, 1,
         0, 0},
    };
    enum Form
    {
        NUMBER,
        TEXT,
        SHORT,
        LONG,
        MISSING
    };
    struct Extreme
    {
        Form mForm;
        int mNumber;
    };
    const Extreme kExtremes[] = {{NUMBER, 0},       {NUMBER, -1},  {NUMBER, INT_MIN}, {NUMBER, INT_MAX},
                                 {NUMBER, 3},       {NUMBER, 101}, {NUMBER, 32768},   {NUMBER, -32769},
                                 {TEXT, 0},         {SHORT, 0},    {LONG, 0},         {MISSING, 0}};
    setenv("QUOBBLE_DEBUG_OUTPUT", "1", 1);
    // Every value takes the same form at once (the values are read apart),
    // which keeps the registry's whole-file writes few.
    for (const Extreme& extreme : kExtremes)
    {
        std::string form = "form " + std::to_string(extreme.mForm) + " " + std::to_string(extreme.mNumber);
        TestBaseApp app;
        app.mRegistryKey = "Kelvex\\Quobble";
        const BYTE bytes[8] = {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0};
        for (const Setting& setting : kSettings)
        {
            if (extreme.mForm == NUMBER)
                app.SettingWriteInt(setting.mName, extreme.mNumber);
            else if (extreme.mForm == TEXT)
                app.SettingWriteText(setting.mName, "abcd");
            else if (extreme.mForm == SHORT || extreme.mForm == LONG)
                app.SettingWrite(setting.mName, REG_DWORD, bytes, extreme.mForm == SHORT ? 2 : 8);
            else
                app.SettingErase(setting.mName);
        }

        testing::internal::CaptureStderr();
        app.LoadSettings();
        std::string debug = testing::internal::GetCapturedStderr();
        app.SaveSettings();
        for (const Setting& setting : kSettings)
        {
            std::string label = std::string(setting.mName) + " " + form;
            bool taken = extreme.mForm == NUMBER && extreme.mNumber >= setting.mMin && extreme.mNumber <= setting.mMax;
            EXPECT_EQ(setting.mLoaded(app), taken ? setting.mMeaning(extreme.mNumber) : setting.mDefault) << label;
            bool outOfRange = extreme.mForm == NUMBER && !taken;
            EXPECT_EQ(debug.find("Settings: " + std::string(setting.mName) + " " + std::to_string(extreme.mNumber) +
                                 " is outside") != std::string::npos,
                      outOfRange)
                << label << ": " << debug;
            int saved = 0;
            ASSERT_TRUE(app.SettingReadInt(setting.mName, saved)) << label;
            EXPECT_GE(saved, setting.mSavedMin) << label;
            EXPECT_LE(saved, setting.mSavedMax) << label;
        }
    }
    unsetenv("QUOBBLE_DEBUG_OUTPUT");
}

TEST_F(Settings, DataFilesAreReplacedWhole)
{
    TestBaseApp app;
    ASSERT_TRUE(app.WriteDataFile("a\\b\\c.dat", "first", 5));
    EXPECT_EQ(mScratch.Read("work/a/b/c.dat"), "first");
    ASSERT_TRUE(app.WriteDataFile("a\\b\\c.dat", "second", 6));
    EXPECT_EQ(mScratch.Read("work/a/b/c.dat"), "second");
    EXPECT_EQ(FolderEntries(mScratch.Path("work/a/b")), std::vector<std::string>{"c.dat"});

    Vesk::Buffer buffer;
    ASSERT_TRUE(app.ReadDataFile("a/b/c.dat", buffer));
    EXPECT_EQ(std::string((const char*)buffer.DataPointer(), buffer.ByteLength()), "second");
    EXPECT_TRUE(app.DataFileExists("a\\b\\c.dat"));
    EXPECT_FALSE(app.DataFileExists("a\\b\\missing.dat"));
    EXPECT_FALSE(app.ReadDataFile("a\\b\\missing.dat", buffer));

    // A folder that cannot be written: false, and the old file stays.
    chmod(mScratch.Path("work/a/b").c_str(), 0500);
    if (access(mScratch.Path("work/a/b").c_str(), W_OK) != 0) // not when running as root
    {
        EXPECT_FALSE(app.WriteDataFile("a\\b\\c.dat", "third", 5));
        EXPECT_EQ(mScratch.Read("work/a/b/c.dat"), "second");
    }
    chmod(mScratch.Path("work/a/b").c_str(), 0700);

    Vesk::Buffer out;
    out.PutBytes((const uint8_t*)"xyz", 3);
    EXPECT_TRUE(Vesk::VeskAppBase::WriteDataBuffer("buffer.dat", out));
    EXPECT_EQ(mScratch.Read("work/buffer.dat"), "xyz");
}

// Whatever stands at the name an older build wrote through, and any name
// beside the file, a save neither writes through it nor fails on it.
TEST_F(Settings, DataFilesAreNeverWrittenThroughWhatStandsBesideThem)
{
    struct Case
    {
        const char* mWhat;
        void (*mPlant)(const std::string& thePath, const std::string& theTarget);
    };
    const Case cases[] = {
        {"link", [](const std::string& p, const std::string& t) { ASSERT_EQ(symlink(t.c_str(), p.c_str()), 0); }},
        {"folder", [](const std::string& p, const std::string&) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
        {"fifo", [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    };
    TestBaseApp app;
    mScratch.Write("outside.txt", "not yours");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        std::string name = std::string(c.mWhat) + ".dat";
        ASSERT_TRUE(app.WriteDataFile(name, "old", 3));
        c.mPlant(mScratch.Path("work/" + name + ".tmp"), mScratch.Path("outside.txt"));
        EXPECT_TRUE(app.WriteDataFile(name, "new", 3));
        EXPECT_EQ(mScratch.Read("work/" + name), "new");
        EXPECT_EQ(mScratch.Read("outside.txt"), "not yours");
        struct stat info;
        ASSERT_EQ(lstat(mScratch.Path("work/" + name).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
    }
    EXPECT_EQ(FolderEntries(mScratch.Path("work")),
              (std::vector<std::string>{"fifo.dat", "fifo.dat.tmp", "folder.dat", "folder.dat.tmp", "link.dat",
                                        "link.dat.tmp"}));

    // A link at the file itself is replaced, never written through.
    ASSERT_EQ(symlink(mScratch.Path("outside.txt").c_str(), mScratch.Path("work/linked.dat").c_str()), 0);
    EXPECT_TRUE(app.WriteDataFile("linked.dat", "mine", 4));
    EXPECT_EQ(mScratch.Read("outside.txt"), "not yours");
    EXPECT_EQ(mScratch.Read("work/linked.dat"), "mine");

    // A folder at the file's own name cannot be replaced: false, nothing left behind.
    ASSERT_EQ(mkdir(mScratch.Path("work/taken.dat").c_str(), 0700), 0);
    EXPECT_FALSE(app.WriteDataFile("taken.dat", "x", 1));
    EXPECT_EQ(FolderEntries(mScratch.Path("work/taken.dat")), std::vector<std::string>{});
    EXPECT_EQ(FolderEntries(mScratch.Path("work")).size(), 8u);
}

// Two programs saving the same file at once, and one killed while saving:
// the file always holds one writer's whole contents.
TEST_F(Settings, TwoWritersAtOnceLeaveOneWholeFile)
{
    const std::string first(1152, 'a');
    const std::string second(1152, 'b');
    TestBaseApp app;
    ASSERT_TRUE(app.WriteDataFile("profiles.dat", first.data(), first.size()));
    bool whole = true;
    for (int round = 0; round < 10 && whole; ++round)
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (;;)
                app.WriteDataFile("profiles.dat", second.data(), second.size());
        }
        std::thread other([&] {
            for (int i = 0; i < 50; ++i)
                app.WriteDataFile("profiles.dat", second.data(), second.size());
        });
        for (int i = 0; i < 50 && whole; ++i)
        {
            EXPECT_TRUE(app.WriteDataFile("profiles.dat", first.data(), first.size()));
            std::string now = mScratch.Read("work/profiles.dat");
            whole = now == first || now == second;
            EXPECT_TRUE(whole) << "round " << round << " size " << now.size();
        }
        other.join();
        usleep(100 * round);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string after = mScratch.Read("work/profiles.dat");
        whole = whole && (after == first || after == second);
        EXPECT_TRUE(whole) << "round " << round << " size " << after.size();
    }
}
