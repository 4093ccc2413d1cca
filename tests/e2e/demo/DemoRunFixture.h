// Runs the sample program (and the demo tool) in a private scratch folder:
// fresh settings and data folders, a dummy display, a deadline after which
// a run that no longer answers is killed and reported, and the run's peak
// memory. Also a script of timed input and a log reader.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

struct RunOptions
{
    std::vector<std::string> mEnvironment;
    bool mVirtualClock = true;
    int mDeadlineSeconds = 60;
    std::string mFolder;                    // the start folder, when not the test's own
    std::function<void(pid_t)> mWhileRunning; // called once the program runs
};

struct RunResult
{
    int mExitCode = -1; // -1: killed or ended by a signal
    bool mAnswered = true; // ended before the deadline
    long mPeakKilobytes = 0;
    std::string mOutput;
};

class DemoRunFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern =
            std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-e2e-demo-XXXXXX";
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

    std::string Path(const std::string& theName) const { return mRoot + "/" + theName; }

    static std::string Read(const std::string& thePath)
    {
        std::ifstream in(thePath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& thePath, const std::string& theBytes)
    {
        std::ofstream(thePath, std::ios::binary) << theBytes;
    }

    RunResult Run(const std::string& theProgram, const std::vector<std::string>& theArguments,
                  const RunOptions& theOptions = RunOptions())
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            std::string entry = *e;
            if (entry.rfind("QUOBBLE_", 0) == 0 || entry.rfind("XDG_", 0) == 0 ||
                entry.rfind("SDL_", 0) == 0 || entry.rfind("DEMO_", 0) == 0)
                continue;
            env.push_back(entry);
        }
        for (const char* entry :
             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "QUOBBLE_MESSAGE_BOXES=log"})
            env.push_back(entry);
        if (theOptions.mVirtualClock)
            env.push_back("QUOBBLE_VIRTUAL_CLOCK=1");
        env.push_back("XDG_CONFIG_HOME=" + mRoot + "/config");
        env.push_back("XDG_DATA_HOME=" + mRoot + "/data");
        env.push_back("XDG_RUNTIME_DIR=" + mRoot + "/run");
        env.insert(env.end(), theOptions.mEnvironment.begin(), theOptions.mEnvironment.end());

        std::string program = std::string(QUOBBLE_BINARY_DIR) + "/bin/" + theProgram;
        std::vector<std::string> args = theArguments;
        std::vector<char*> argv = {&program[0]};
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::string output = mRoot + "/output-" + std::to_string(++mRuns) + ".txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (!theOptions.mFolder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, theOptions.mFolder.c_str());
        pid_t child = -1;
        RunResult result;
        EXPECT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        if (child <= 0)
            return result;
        if (theOptions.mWhileRunning)
            theOptions.mWhileRunning(child);

        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(theOptions.mDeadlineSeconds);
        int status = 0;
        struct rusage usage = {};
        for (;;)
        {
            pid_t ended = wait4(child, &status, WNOHANG, &usage);
            if (ended == child)
                break;
            if (std::chrono::steady_clock::now() > deadline)
            {
                result.mAnswered = false;
                kill(child, SIGKILL);
                wait4(child, &status, 0, &usage);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        result.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.mPeakKilobytes = usage.ru_maxrss;
        result.mOutput = Read(output);
        return result;
    }

    // Waits (at most 20 s) until theFile holds at least theLines lines.
    static bool WaitForLines(const std::string& theFile, size_t theLines)
    {
        for (int i = 0; i < 2000; ++i)
        {
            std::string text = Read(theFile);
            if ((size_t)std::count(text.begin(), text.end(), '\n') >= theLines)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string mRoot;
    int mRuns = 0;
};

// A scripted session of theMilliseconds on the program's clock: moves,
// clicks in place and typed letters spread over it, then a close.
inline std::string SessionScript(int theMilliseconds)
{
    std::string script;
    for (int t = 300; t < theMilliseconds; t += 100)
    {
        if (t % 700 == 0)
            script += std::to_string(t) + " move " + std::to_string(100 + t / 7 % 400) + " " +
                      std::to_string(80 + t / 11 % 300) + "\n";
        // On a move: a click in place.
        if (t % 2100 == 0)
            script += std::to_string(t) + " click left " + std::to_string(100 + t / 7 % 400) + " " +
                      std::to_string(80 + t / 11 % 300) + "\n";
        if (t % 3100 == 0)
            script += std::to_string(t) + " text k\n";
    }
    return script + std::to_string(theMilliseconds) + " close\n";
}
