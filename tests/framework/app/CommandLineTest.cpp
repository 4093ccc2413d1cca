// The command line: tokens, quotes and values, every option, the numbered
// demo files and the exits.
#include "AppFixture.h"

#include <utility>

namespace
{
class OptionRecorder : public TestBaseApp
{
public:
    std::vector<std::pair<std::string, std::string>> mOptions;
    void ApplyCommandLineOption(const std::string& theName, const std::string& theValue) override
    {
        mOptions.emplace_back(theName, theValue);
    }
};

class CommandLine : public AppEnvironment
{
};
} // namespace

TEST_F(CommandLine, SplitsNamesValuesAndQuotes)
{
    typedef std::vector<std::pair<std::string, std::string>> Options;
    struct Case
    {
        const char* mText;
        Options mOptions;
    } cases[] = {
        {"-play", {{"-play", ""}}},
        {"-demofile=\"C:\\My Demos\\a b.dmo\" -play",
         {{"-demofile", "C:\\My Demos\\a b.dmo"}, {"-play", ""}}},
        {"-recnum=3  -record", {{"-recnum", "3"}, {"-record", ""}}},
        {"\"-changedir=x y\"", {{"-changedir", "x y"}}},
        {"-a=b=c", {{"-a", "bc"}}},
        // An empty name applies nothing; its value keeps collecting.
        {"=x -play", {}},
        {"=x", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        OptionRecorder app;
        app.SplitCommandLine(c.mText);
        EXPECT_EQ(app.mOptions, c.mOptions) << c.mText;
    }
}

TEST_F(CommandLine, OptionsSetTheRunMode)
{
    Vesk::SetWritableDataFolder("/data/");
    struct Case
    {
        const char* mName;
        const char* mValue;
        bool mPlaying;
        bool mRecording;
        const char* mDemoFile;
    } cases[] = {
        {"-play", "", true, false, "veskapp.dmo"},
        {"-record", "ignored", false, true, "veskapp.dmo"},
        {"-demofile", "C:\\x.dmo", false, false, "C:\\x.dmo"},
        {"-demofile", "ab\\c.dmo", false, false, "ab\\c.dmo"},
        {"-demofile", "x.dmo", false, false, "/data/x.dmo"},
    };
    for (const Case& c : cases)
    {
        TestBaseApp app;
        app.ApplyCommandLineOption(c.mName, c.mValue);
        EXPECT_EQ(app.mPlayingDemo, c.mPlaying) << c.mName << c.mValue;
        EXPECT_EQ(app.mRecordingDemo, c.mRecording) << c.mName << c.mValue;
        EXPECT_EQ(app.mDemoFileName, c.mDemoFile) << c.mName << c.mValue;
    }
    TestBaseApp app;
    app.ApplyCommandLineOption("-screensaver", "");
    app.ApplyCommandLineOption("-changedir", "/elsewhere");
    EXPECT_TRUE(app.mScreenSaverMode);
    EXPECT_EQ(app.mProgramFolder, "/elsewhere");
    Vesk::SetWritableDataFolder("");
}

TEST_F(CommandLine, NumberedDemosStayInTheDataFolder)
{
    struct Case
    {
        std::vector<int> mExisting;
        const char* mOption;
        const char* mValue;
        const char* mDemoFile;
        int mDeleted; // 0: none
    } cases[] = {
        {{3, 7}, "-recnum", "", "veskapp8.dmo", 0},
        {{1, 2, 3, 4, 5}, "-recnum", "", "veskapp6.dmo", 1},
        {{1, 2}, "-recnum", "2", "veskapp3.dmo", 1},
        {{1, 2}, "-recnum", "many", "veskapp3.dmo", 0},
        {{}, "-recnum", "", "veskapp1.dmo", 0},
        {{4, 9, 12}, "-playnum", "2", "veskapp11.dmo", 0},
        {{4, 9, 12}, "-playnum", "1", "veskapp12.dmo", 0},
        {{}, "-playnum", "1", "veskapp0.dmo", 0},
    };
    // Searched, written and played in the writable data folder, not in the
    // working folder.
    mkdir(mScratch.Path("data").c_str(), 0700);
    Vesk::SetWritableDataFolder(mScratch.Path("data") + "/");
    for (const Case& c : cases)
    {
        for (int n : c.mExisting)
            mScratch.Write("data/veskapp" + std::to_string(n) + ".dmo", "d");
        mScratch.Write("data/veskappx.dmo", "not numbered");
        mScratch.Write("work/veskapp20.dmo", "in the working folder");
        TestBaseApp app;
        app.ApplyCommandLineOption(c.mOption, c.mValue);
        EXPECT_EQ(app.mDemoFileName, mScratch.Path("data") + "/" + c.mDemoFile) << c.mOption << c.mValue;
        EXPECT_EQ(app.mRecordingDemo, std::string(c.mOption) == "-recnum");
        EXPECT_EQ(app.mPlayingDemo, std::string(c.mOption) == "-playnum");
        for (int n : c.mExisting)
            EXPECT_EQ(mScratch.Exists("data/veskapp" + std::to_string(n) + ".dmo"), n != c.mDeleted) << n;
        for (int n : c.mExisting)
            unlink(mScratch.Path("data/veskapp" + std::to_string(n) + ".dmo").c_str());
        // A recording application saves its demo when destroyed; this one
        // recorded nothing worth a file.
        app.mRecordingDemo = false;
    }
    Vesk::SetWritableDataFolder("");

    // Without a data folder: the program folder, where the working folder
    // moves at start-up.
    mScratch.Write("work/veskapp4.dmo", "d");
    TestBaseApp app;
    app.mProgramFolder = mScratch.Path("program");
    mkdir(app.mProgramFolder.c_str(), 0700);
    mScratch.Write("program/veskapp2.dmo", "d");
    app.ApplyCommandLineOption("-recnum", "");
    EXPECT_EQ(app.mDemoFileName, mScratch.Path("program") + "\\veskapp3.dmo");
    app.mRecordingDemo = false;
}

TEST_F(CommandLine, UnknownOptionEndsTheProgramWithAFailure)
{
    for (const char* option : {"-PLAY", "-bogus"})
    {
        EXPECT_EXIT(
            {
                Vesk::VeskAppBase app;
                app.SplitCommandLine(std::string("-record ") + option + " -play");
            },
            testing::ExitedWithCode(Vesk::kExitStartFailed),
            std::string("Invalid command line parameter: ") + option + "\n");
    }
}

TEST_F(CommandLine, VersionShowsTheProductAndBuild)
{
    EXPECT_EXIT(
        {
            Vesk::VeskApp app;
            app.mProductName = "Quobble";
            app.mProductVersion = "1.0.2";
            app.SplitCommandLine("-version");
        },
        testing::ExitedWithCode(0),
        "Version Info: Product: Quobble\r\nVersion: 1.0.2\r\nBuild Num: 0\r\nBuild Date: \n");
}
