// Shared by the game's end-to-end tests: the real program run headless on
// the sample content under the virtual clock, with its own configuration,
// data and runtime folders below a test root, and its captured frames read.
#pragma once

#include <png.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace GameProgram
{
// Scripted runs of the real program are timed by the virtual clock, and the
// loading thread's share of it grows many times under the sanitizers, so
// the scripts miss their screens there: the sanitized test run sets
// QUOBBLE_SKIP_SCRIPTED_RUNS and these runs are left to the normal build.
inline bool ScriptedRunsSkipped()
{
    return std::getenv("QUOBBLE_SKIP_SCRIPTED_RUNS") != nullptr;
}


inline std::string ReadFile(const std::string& thePath)
{
    std::ifstream in(thePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Run's result for a program killed at its wall-time limit.
const int kTimedOut = -2;

// Runs bin/quobble with the arguments and extra environment entries; its
// output goes to theRoot/output.txt and back in theOutput. Returns the exit
// code, -1 when it did not exit normally, kTimedOut when it was still
// running after theWallSeconds (when above 0).
inline int Run(const std::string& theRoot, const std::vector<std::string>& theArguments,
               const std::vector<std::string>& theExtraEnvironment, std::string& theOutput, int theWallSeconds = 0)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
    {
        std::string entry = *e;
        if (entry.rfind("QUOBBLE_", 0) == 0 || entry.rfind("XDG_", 0) == 0 || entry.rfind("SDL_", 0) == 0)
            continue;
        env.push_back(entry);
    }
    for (const char* entry :
         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "QUOBBLE_MESSAGE_BOXES=log", "QUOBBLE_VIRTUAL_CLOCK=1"})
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
    if (spawned != 0)
        return -1;
    int status = 0;
    bool timedOut = false;
    for (int waited = 0; theWallSeconds > 0 && waitpid(child, &status, WNOHANG) == 0; ++waited)
    {
        if (waited >= theWallSeconds * 10)
        {
            kill(child, SIGKILL);
            timedOut = true;
            break;
        }
        usleep(100000);
    }
    if (theWallSeconds <= 0 || timedOut)
        waitpid(child, &status, 0);
    theOutput = ReadFile(output);
    if (timedOut)
        return kTimedOut;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

} // namespace GameProgram
