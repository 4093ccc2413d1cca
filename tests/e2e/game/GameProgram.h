// Shared by the game's end-to-end tests: the real program run headless on
// the sample content under the virtual clock, with its own configuration,
// data and runtime folders below a test root, and its captured frames read.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace GameProgram
{
// The sanitized build plays the program several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
// Real seconds without a new state-log line before a scripted run counts
// as hung (a slow run under load goes on).
inline constexpr int kStallSeconds = kSanitized ? 300 : 60;

// Scripted runs of the real program wait on its state log;
// QUOBBLE_SKIP_SCRIPTED_RUNS leaves them out (a quick run by hand).
inline bool ScriptedRunsSkipped()
{
    return std::getenv("QUOBBLE_SKIP_SCRIPTED_RUNS") != nullptr;
}

// The fixture of scripted runs: each test is skipped where they are left out.
class ScriptedRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (ScriptedRunsSkipped())
            GTEST_SKIP() << "scripted runs of the program are left out (QUOBBLE_SKIP_SCRIPTED_RUNS)";
    }
};


inline std::string ReadFile(const std::string& thePath)
{
    std::ifstream in(thePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A wait's hang guard: stalled once the state log has gained nothing for
// theSeconds of real time, so a run slowed by a busy machine goes on.
class StallWatch
{
public:
    StallWatch(const std::string& theLog, int theSeconds) : mLog(theLog), mSeconds(theSeconds) { Moved(); }

    bool Stalled()
    {
        struct stat info;
        std::streamoff size = stat(mLog.c_str(), &info) == 0 ? (std::streamoff)info.st_size : -1;
        if (size != mSize)
        {
            mSize = size;
            Moved();
        }
        return std::chrono::steady_clock::now() >= mUntil;
    }

private:
    void Moved() { mUntil = std::chrono::steady_clock::now() + std::chrono::seconds(mSeconds); }

    std::string mLog;
    int mSeconds;
    std::streamoff mSize = -1;
    std::chrono::steady_clock::time_point mUntil;
};

// Starts bin/quobble with the arguments and extra environment entries; its
// output goes to theRoot/output.txt. Returns the process, -1 when it could
// not be started.
inline pid_t Start(const std::string& theRoot, const std::vector<std::string>& theArguments,
                   const std::vector<std::string>& theExtraEnvironment)
{
    // An extra entry of the same name (a real display and its video driver)
    // stands in for the inherited one and the default.
    auto given = [&](const std::string& theEntry) {
        std::string name = theEntry.substr(0, theEntry.find('=') + 1);
        for (const std::string& extra : theExtraEnvironment)
            if (extra.rfind(name, 0) == 0)
                return true;
        return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        std::string entry = *e;
        if (entry.rfind("QUOBBLE_", 0) == 0 || entry.rfind("XDG_", 0) == 0 || entry.rfind("SDL_", 0) == 0 ||
            given(entry))
            continue;
        env.push_back(entry);
    }
    for (const char* entry :
         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "QUOBBLE_MESSAGE_BOXES=log", "QUOBBLE_VIRTUAL_CLOCK=1"})
        if (!given(entry))
            env.push_back(entry);
    env.push_back("XDG_CONFIG_HOME=" + theRoot + "/config");
    env.push_back("XDG_DATA_HOME=" + theRoot + "/data");
    env.push_back("XDG_RUNTIME_DIR=" + theRoot + "/run");
    env.insert(env.end(), theExtraEnvironment.begin(), theExtraEnvironment.end());

    std::string program = std::string(QUOBBLE_BINARY_DIR) + "/bin/quobble";
    std::vector<std::string> args = theArguments;
    std::vector<char*> argv = {&program[0]};
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string output = theRoot + "/output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = -1;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

// Finish's result for a program killed at its wall-time limit.
const int kTimedOut = -2;

// Waits for a started program; its output comes back in theOutput. Returns
// the exit code, -1 when it did not exit normally, kTimedOut when it was
// still running after theWallSeconds (when above 0) and was killed.
inline int Finish(const std::string& theRoot, pid_t theChild, std::string& theOutput, int theWallSeconds = 0)
{
    if (theChild < 0)
        return -1;
    int status = 0;
    bool timedOut = false;
    for (int waited = 0; theWallSeconds > 0 && waitpid(theChild, &status, WNOHANG) == 0; ++waited)
    {
        if (waited >= theWallSeconds * 10)
        {
            kill(theChild, SIGKILL);
            timedOut = true;
            break;
        }
        usleep(100000);
    }
    if (theWallSeconds <= 0 || timedOut)
        waitpid(theChild, &status, 0);
    theOutput = ReadFile(theRoot + "/output.txt");
    if (timedOut)
        return kTimedOut;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs bin/quobble to its end (see Start and Finish).
inline int Run(const std::string& theRoot, const std::vector<std::string>& theArguments,
               const std::vector<std::string>& theExtraEnvironment, std::string& theOutput)
{
    return Finish(theRoot, Start(theRoot, theArguments, theExtraEnvironment), theOutput);
}

// The update of a state log's last line (0 when it has none).
inline int LastUpdate(const std::string& theLog)
{
    size_t end = theLog.rfind("update=");
    return end == std::string::npos ? 0 : std::atoi(theLog.c_str() + end + 7);
}

// The update of the first line where the played log leaves the recorded one.
inline int FirstDifference(const std::string& theRecorded, const std::string& thePlayed)
{
    size_t at = 0;
    while (at < theRecorded.size() && at < thePlayed.size() && theRecorded[at] == thePlayed[at])
        ++at;
    size_t line = theRecorded.rfind('\n', at);
    return LastUpdate(theRecorded.substr(0, line == std::string::npos ? 0 : line + 1)) + 1;
}

// A fresh test root below TMPDIR named after thePrefix, with the program's
// configuration, data and runtime folders and a "captures" folder; the
// registry asks for the window (716 x 537), so frames are small.
inline std::string MakeRoot(const std::string& thePrefix)
{
    std::string pattern = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/" + thePrefix + "-XXXXXX";
    std::string root = mkdtemp(&pattern[0]);
    for (const char* folder : {"config", "config/quobble", "data", "run", "captures"})
        mkdir((root + "/" + folder).c_str(), 0700);
    std::ofstream(root + "/config/quobble/registry.txt")
        << "quobble-registry 1\nK SOFTWARE\nK SOFTWARE\\Kelvex\nK SOFTWARE\\Kelvex\\Quobble\n"
           "V SOFTWARE\\Kelvex\\Quobble ScreenMode 4 00000000\n";
    return root;
}

// Removes a test root and everything below it.
inline void RemoveRoot(const std::string& theRoot)
{
    if (theRoot.empty())
        return;
    nftw(
        theRoot.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// One state-log line: its "name=value" words.
struct StateLine
{
    std::map<std::string, std::string> mFields;

    static StateLine Parse(const std::string& theText)
    {
        StateLine line;
        std::istringstream words(theText);
        std::string word;
        while (words >> word)
        {
            size_t eq = word.find('=');
            if (eq != std::string::npos)
                line.mFields[word.substr(0, eq)] = word.substr(eq + 1);
        }
        return line;
    }
    bool Has(const std::string& theName) const { return mFields.count(theName) != 0; }
    std::string Text(const std::string& theName) const
    {
        auto it = mFields.find(theName);
        return it == mFields.end() ? std::string() : it->second;
    }
    int Int(const std::string& theName) const
    {
        auto it = mFields.find(theName);
        return it == mFields.end() ? -9999 : std::atoi(it->second.c_str());
    }
    // The numbers of a "name=a,b,..." field.
    std::vector<int> Ints(const std::string& theName) const
    {
        std::vector<int> values;
        std::istringstream in(Text(theName));
        std::string item;
        while (std::getline(in, item, ','))
            values.push_back(std::atoi(item.c_str()));
        return values;
    }
};

// Every line of a state log.
inline std::vector<StateLine> ReadStateLog(const std::string& thePath)
{
    std::vector<StateLine> lines;
    std::ifstream in(thePath);
    std::string text;
    while (std::getline(in, text))
        lines.push_back(StateLine::Parse(text));
    return lines;
}

// A captured frame.
struct Picture
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels; // 0xAARRGGBB, top row first

    bool Read(const std::string& thePath)
    {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, thePath.c_str()))
            return false;
        image.format = PNG_FORMAT_BGRA;
        mPixels.resize((size_t)image.width * image.height);
        if (!png_image_finish_read(&image, nullptr, mPixels.data(), 0, nullptr))
            return false;
        mWidth = (int)image.width;
        mHeight = (int)image.height;
        return true;
    }
    void At(int theX, int theY, int& r, int& g, int& b) const
    {
        uint32_t p = mPixels[(size_t)theY * mWidth + theX];
        r = (p >> 16) & 255;
        g = (p >> 8) & 255;
        b = p & 255;
    }
    // A point of the 1920 x 1200 virtual area, centred on the window.
    void AtVirtual(float theX, float theY, int& r, int& g, int& b) const
    {
        At((int)(mWidth / 2 + theX * mWidth / 1920), (int)(mHeight / 2 + theY * mHeight / 1200), r, g, b);
    }
    // Pixels in the box (window pixels) for which theTest (r, g, b) holds.
    template <class Test> int Count(int x0, int y0, int x1, int y1, Test theTest) const
    {
        int count = 0;
        for (int y = y0 < 0 ? 0 : y0; y < y1 && y < mHeight; ++y)
            for (int x = x0 < 0 ? 0 : x0; x < x1 && x < mWidth; ++x)
            {
                int r, g, b;
                At(x, y, r, g, b);
                if (theTest(r, g, b))
                    ++count;
            }
        return count;
    }
    // Pixels of a box around a window point that differ from the frame's
    // top-left corner.
    int Ink(int theX, int theY, int theHalf) const
    {
        int count = 0;
        for (int y = theY - theHalf; y <= theY + theHalf; ++y)
            for (int x = theX - theHalf; x <= theX + theHalf; ++x)
                if (x >= 0 && y >= 0 && x < mWidth && y < mHeight && mPixels[(size_t)y * mWidth + x] != mPixels[0])
                    ++count;
        return count;
    }
};

// A recorded run's playback in the sanitized build goes fast-forwarded (M):
// every update runs as recorded, and the recording drew its frames under
// the sanitizers already. Adds its input script (in theRoot) to
// theEnvironment there.
inline void FastPlaybackWhenSanitized(const std::string& theRoot, std::vector<std::string>& theEnvironment)
{
    if (!kSanitized)
        return;
    std::ofstream(theRoot + "/fast.txt") << "0 text M\n";
    theEnvironment.push_back("QUOBBLE_INPUT_SCRIPT=" + theRoot + "/fast.txt");
}

// Plays theDemo from fresh user data of its own, with theKeys as its input
// script when given (the playback keys); returns its state log.
inline std::string PlayDemo(const std::string& theDemo, const std::string& theKeys)
{
    std::string root = MakeRoot("quobble-demo-play");
    std::vector<std::string> env = {"QUOBBLE_STATE_LOG=" + root + "/played.log"};
    if (!theKeys.empty())
    {
        std::ofstream(root + "/keys.txt") << theKeys;
        env.push_back("QUOBBLE_INPUT_SCRIPT=" + root + "/keys.txt");
    }
    std::string output;
    int code = Run(root, {"-play", "-demofile=" + theDemo}, env, output);
    EXPECT_EQ(code, 0) << theKeys << output;
    EXPECT_EQ(output, "") << theKeys;
    std::string log = ReadFile(root + "/played.log");
    RemoveRoot(root);
    return log;
}

// The menus' parchment.
inline bool Parchment(int r, int g, int b)
{
    return r > 190 && g > 160 && b > 100 && b < 215 && r > b + 25;
}

} // namespace GameProgram
