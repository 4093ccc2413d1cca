// Drives the real program by an input script that holds: the program stops
// at each "hold" line until more lines are appended, so a test reads the
// state log at that point and chooses the next input from what the game
// shows, on the program's own (virtual) clock.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/game/GameProgram.h"

namespace GameProgram
{
class HeldScript
{
public:
    explicit HeldScript(const std::string& theRoot) : mRoot(theRoot) {}
    ~HeldScript()
    {
        if (mChild > 0)
        {
            kill(mChild, SIGKILL);
            std::string output;
            Finish(mRoot, mChild, output);
        }
    }

    // Starts the program held at time 0 of its script (theRoot/theLog
    // ".script"), with the state log in theRoot/theLog.
    bool Start(const std::vector<std::string>& theArguments, std::vector<std::string> theEnvironment,
               const std::string& theLog)
    {
        mScript = mRoot + "/" + theLog + ".script";
        mLog = mRoot + "/" + theLog;
        std::ofstream(mScript) << "0 hold\n";
        theEnvironment.push_back("QUOBBLE_INPUT_SCRIPT=" + mScript);
        theEnvironment.push_back("QUOBBLE_STATE_LOG=" + mLog);
        mChild = GameProgram::Start(mRoot, theArguments, theEnvironment);
        return mChild > 0 && WaitHeld();
    }

    // Appends input events at times after the current hold ("+ms verb
    // arguments" each), then a hold theMs later, and waits for it. False
    // when the program ended or hung instead.
    bool Step(int theMs, const std::vector<std::pair<int, std::string>>& theEvents = {})
    {
        std::string lines;
        for (const auto& event : theEvents)
            lines += std::to_string(mNow + event.first) + " " + event.second + "\n";
        lines += std::to_string(mNow + theMs) + " hold\n";
        Append(lines);
        return WaitHeld();
    }

    // Steps of theStepMs until theDone holds for the latest state line or
    // theLimitMs of program time have passed. Returns whether it held.
    bool WaitFor(const std::function<bool(const StateLine&)>& theDone, int theStepMs, int theLimitMs)
    {
        for (int waited = 0; !theDone(mState); waited += theStepMs)
        {
            if (waited >= theLimitMs || !Step(theStepMs))
                return false;
        }
        return true;
    }

    // Appends the last lines (after the hold they follow) and waits for the
    // program's exit code.
    int End(const std::string& theLines, std::string& theOutput)
    {
        std::string lines;
        std::istringstream in(theLines);
        std::string line;
        while (std::getline(in, line))
        {
            size_t space = line.find(' ');
            lines += std::to_string(mNow + std::atoi(line.c_str())) + line.substr(space) + "\n";
        }
        Append(lines);
        int code = Finish(mRoot, mChild, theOutput);
        mChild = -1;
        return code;
    }

    // The program time (ms of the script) of the current hold.
    int Now() const { return mNow; }
    const StateLine& State() const { return mState; }

private:
    void Append(const std::string& theLines)
    {
        // One write, so the program never reads half of it.
        std::ofstream(mScript, std::ios::app) << theLines << std::flush;
    }

    // Waits for the next "held at" note of the program and reads the state
    // log's last line.
    bool WaitHeld()
    {
        StallWatch watch(mLog, kStallSeconds);
        const std::string mark = "input script: held at ";
        while (!watch.Stalled())
        {
            std::ifstream in(mRoot + "/output.txt", std::ios::binary);
            in.seekg(mOutputSeen);
            std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            size_t at = output.find(mark);
            if (at != std::string::npos && output.find('\n', at) != std::string::npos)
            {
                mOutputSeen += (std::streamoff)(output.find('\n', at) + 1);
                mNow = std::atoi(output.c_str() + at + mark.size());
                ReadLastState();
                return true;
            }
            int status = 0;
            if (waitpid(mChild, &status, WNOHANG) == mChild)
            {
                mChild = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }

    void ReadLastState()
    {
        std::ifstream in(mLog, std::ios::binary);
        in.seekg(mLogSeen);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t end = text.rfind('\n');
        if (end == std::string::npos)
            return;
        mLogSeen += (std::streamoff)end + 1;
        size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
        start = start == std::string::npos || start >= end ? 0 : start + 1;
        mState = StateLine::Parse(text.substr(start, end - start));
    }

    std::string mRoot;
    std::string mScript;
    std::string mLog;
    pid_t mChild = -1;
    int mNow = 0;
    std::streamoff mOutputSeen = 0;
    std::streamoff mLogSeen = 0;
    StateLine mState;
};
} // namespace GameProgram
