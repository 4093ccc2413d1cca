// The sample program run headless on the virtual clock: its loop rate, its
// drawing only when something changed, a scripted click, an orderly close
// that writes the settings, and the single-instance rule.
#include <gtest/gtest.h>

#include <png.h>

#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
struct RunResult
{
    int mExitCode = -1;
    std::string mOutput;
    std::map<std::string, int> mCounters;
};

class SampleProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern =
            std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-e2e-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
        for (const char* folder : {"config", "data", "run"})
            mkdir((mRoot + "/" + folder).c_str(), 0700);
    }
    void TearDown() override
    {
        nftw(
            mRoot.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    std::string WriteScript(const std::string& theText)
    {
        std::string path = mRoot + "/script.txt";
        std::ofstream(path) << theText;
        return path;
    }

    std::vector<std::string> Environment(bool virtualClock, const std::string& theScript)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            std::string entry = *e;
            if (entry.rfind("QUOBBLE_", 0) == 0 || entry.rfind("XDG_", 0) == 0 || entry.rfind("SDL_", 0) == 0)
                continue;
            env.push_back(entry);
        }
        env.push_back("XDG_CONFIG_HOME=" + mRoot + "/config");
        env.push_back("XDG_DATA_HOME=" + mRoot + "/data");
        env.push_back("XDG_RUNTIME_DIR=" + mRoot + "/run");
        env.push_back("SDL_VIDEODRIVER=dummy");
        env.push_back("SDL_AUDIODRIVER=dummy");
        env.push_back("QUOBBLE_MESSAGE_BOXES=log");
        if (virtualClock)
            env.push_back("QUOBBLE_VIRTUAL_CLOCK=1");
        if (!theScript.empty())
            env.push_back("QUOBBLE_INPUT_SCRIPT=" + theScript);
        return env;
    }

    pid_t Start(const std::vector<std::string>& theEnvironment, const std::vector<std::string>& theArguments,
                const std::string& theOutput)
    {
        std::string program = std::string(QUOBBLE_BINARY_DIR) + "/bin/sample-app";
        std::vector<char*> argv = {&program[0]};
        std::vector<std::string> args = theArguments;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        std::vector<std::string> env = theEnvironment;
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, theOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = -1;
        EXPECT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }

    RunResult Finish(pid_t theChild, const std::string& theOutput)
    {
        RunResult run;
        int status = 0;
        waitpid(theChild, &status, 0);
        run.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(theOutput);
        run.mOutput.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::istringstream words(run.mOutput);
        std::string word;
        while (words >> word)
        {
            size_t equals = word.find('=');
            if (equals != std::string::npos)
                run.mCounters[word.substr(0, equals)] = std::atoi(word.c_str() + equals + 1);
        }
        return run;
    }

    RunResult RunOnce(bool virtualClock, const std::string& theScript,
                      const std::vector<std::string>& theArguments = {},
                      const std::vector<std::string>& theExtraEnvironment = {})
    {
        std::string output = mRoot + "/out.txt";
        std::vector<std::string> env = Environment(virtualClock, theScript);
        env.insert(env.end(), theExtraEnvironment.begin(), theExtraEnvironment.end());
        return Finish(Start(env, theArguments, output), output);
    }

    // Width and height of a PNG file, 0 x 0 when there is none.
    std::pair<int, int> PictureSize(const std::string& thePath)
    {
        std::ifstream in(thePath, std::ios::binary);
        unsigned char header[24] = {0};
        in.read((char*)header, sizeof(header));
        if (!in)
            return {0, 0};
        auto word = [&](int at) {
            return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
        };
        return {word(16), word(20)};
    }

    // The picture's 0xAARRGGBB pixels, top row first; empty when unreadable.
    std::vector<uint32_t> PicturePixels(const std::string& thePath, int& theWidth, int& theHeight)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        std::vector<uint32_t> pixels;
        if (!png_image_begin_read_from_file(&image, thePath.c_str()))
            return pixels;
        image.format = PNG_FORMAT_BGRA;
        pixels.resize((size_t)image.width * image.height);
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            pixels.clear();
        theWidth = (int)image.width;
        theHeight = (int)image.height;
        return pixels;
    }

    std::string Registry()
    {
        std::ifstream in(mRoot + "/config/quobble/registry.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string mRoot;
};
} // namespace

TEST_F(SampleProgram, RunsTheLoopAndClosesInOrder)
{
    // Three seconds of virtual time: a click after one, a close after three.
    RunResult run = RunOnce(true, WriteScript("1000 click left 320 240\n3000 close\n"));
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // 100 updates a second.
    EXPECT_NEAR(run.mCounters["updates"], 300, 3) << run.mOutput;
    EXPECT_EQ(run.mCounters["clicks"], 1) << run.mOutput;
    // The widget is drawn when it is dirty: first, and after the click.
    EXPECT_EQ(run.mCounters["widgetdraws"], 2) << run.mOutput;
    // An unchanged screen is still presented about once a second.
    EXPECT_GE(run.mCounters["presents"], 4) << run.mOutput;
    EXPECT_LE(run.mCounters["presents"], 6) << run.mOutput;

    std::string registry = Registry();
    for (const char* value :
         {"MusicVolume 4 55000000", "SfxVolume 4 55000000", "Muted 4 00000000", "ScreenMode 4 00000000",
          "CustomCursors 4 00000000", "InProgress 4 00000000", "WaitForVSync 4 00000000"})
        EXPECT_NE(registry.find(std::string("V SOFTWARE\\Kelvex\\QuobbleSample ") + value), std::string::npos)
            << value << "\n"
            << registry;
    EXPECT_NE(registry.find("PreferredX 4 "), std::string::npos);
}

TEST_F(SampleProgram, AltEnterSwitchesBetweenWindowAndFullScreen)
{
    mkdir((mRoot + "/shots").c_str(), 0700);
    RunResult run =
        RunOnce(true,
                WriteScript("1500 keydown Left Alt\n1510 key Return\n1520 keyup Left Alt\n"
                            "3500 keydown Left Alt\n3510 key Return\n3520 keyup Left Alt\n5000 close\n"),
                {}, {"QUOBBLE_CAPTURE=" + mRoot + "/shots", "QUOBBLE_CAPTURE_AT=1000,2500,4500"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    // The window shows the program's size; full screen fills the display.
    EXPECT_EQ(PictureSize(mRoot + "/shots/capture-1000.png"), std::make_pair(640, 480));
    std::pair<int, int> full = PictureSize(mRoot + "/shots/capture-2500.png");
    EXPECT_GT(full.first, 640);
    EXPECT_EQ(full.first * 3, full.second * 4);
    EXPECT_EQ(PictureSize(mRoot + "/shots/capture-4500.png"), std::make_pair(640, 480));
    // The window's place is remembered, and the mode it ended in is saved.
    EXPECT_NE(Registry().find("ScreenMode 4 00000000"), std::string::npos);
}

TEST_F(SampleProgram, KeysAndTextReachTheFocusedWidget)
{
    RunResult run = RunOnce(true, WriteScript("500 key A\n600 text hi\n1000 close\n"));
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    EXPECT_EQ(run.mCounters["keys"], 3) << run.mOutput;
}

TEST_F(SampleProgram, BadCommandLineEndsWithAFailure)
{
    RunResult run = RunOnce(true, "", {"-PLAY"});
    EXPECT_NE(run.mExitCode, 0);
    EXPECT_NE(run.mOutput.find("Invalid command line parameter: -PLAY"), std::string::npos) << run.mOutput;
    // No settings were written by a run that could not start.
    EXPECT_EQ(Registry().find("InProgress 4 01000000"), std::string::npos);
}

TEST_F(SampleProgram, VersionIsShownAndTheProgramEnds)
{
    RunResult run = RunOnce(true, "", {"-version"});
    EXPECT_EQ(run.mExitCode, 0);
    EXPECT_NE(run.mOutput.find("Version Info: Product: QuobbleSample\r\nVersion: "), std::string::npos)
        << run.mOutput;
}

TEST_F(SampleProgram, SecondCopyRaisesTheFirstAndEnds)
{
    // The first copy runs on the real clock long enough for the second.
    std::string firstOutput = mRoot + "/first.txt";
    pid_t first = Start(Environment(false, WriteScript("2500 close\n")), {}, firstOutput);
    usleep(1000 * 1000);
    RunResult second = RunOnce(true, "");
    EXPECT_EQ(second.mExitCode, 0) << second.mOutput;
    EXPECT_EQ(second.mOutput.find("updates="), std::string::npos) << second.mOutput; // it never ran
    RunResult firstRun = Finish(first, firstOutput);
    EXPECT_EQ(firstRun.mExitCode, 0) << firstRun.mOutput;
    EXPECT_EQ(firstRun.mCounters["raises"], 1) << firstRun.mOutput;
}

TEST_F(SampleProgram, DebugKeysShowTheFrameRateOverlay)
{
    mkdir((mRoot + "/shots").c_str(), 0700);
    RunResult run = RunOnce(true,
                            WriteScript("1000 keydown Left Ctrl\n1010 keydown Left Alt\n1020 key D\n"
                                        "1030 keyup Left Alt\n1040 keyup Left Ctrl\n1200 key F3\n7000 close\n"),
                            {}, {"QUOBBLE_CAPTURE=" + mRoot + "/shots", "QUOBBLE_CAPTURE_AT=900,5000"});
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    int width = 0, height = 0, laterWidth = 0, laterHeight = 0;
    std::vector<uint32_t> before = PicturePixels(mRoot + "/shots/capture-900.png", width, height);
    std::vector<uint32_t> after = PicturePixels(mRoot + "/shots/capture-5000.png", laterWidth, laterHeight);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.size(), after.size());
    // The overlay sits in the bottom right corner, where the widget draws
    // only its background: bright text appears there and nowhere else changes.
    int changedInCorner = 0, brightInCorner = 0, changedElsewhere = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            size_t i = (size_t)y * width + x;
            bool corner = x >= width - 80 && y >= height - 40;
            bool changed = (before[i] & 0xFFFFFF) != (after[i] & 0xFFFFFF);
            uint32_t p = after[i];
            bool bright = ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
            if (corner)
            {
                changedInCorner += changed;
                brightInCorner += bright;
            }
            else
                changedElsewhere += changed;
        }
    EXPECT_GT(changedInCorner, 20);
    EXPECT_GT(brightInCorner, 5);
    EXPECT_EQ(changedElsewhere, 0);
}
