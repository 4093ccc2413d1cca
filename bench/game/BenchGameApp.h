// The game's application object with the benchmark's measurements: the
// frames of a level timed one by one, or its updates run without drawing,
// and the time from start-up to the menu. The display can be held on the software
// path and the full-screen depth set, whatever the stored settings say.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "game/shell/GameApp.h"
#include "game/shell/LayerCache.h"

class BenchGameApp : public GameApp
{
public:
    enum Mode
    {
        MODE_FRAMES,       // the game under the virtual clock, level frames timed
        MODE_FAST_FORWARD, // the same, its level updated without drawing
        MODE_STARTUP       // the game as it runs, until the menu is up
    };

    BenchGameApp(Mode theMode, bool theSoftware, int theDepth);

    bool RunTimingStep(bool allowSleep) override;
    void TickUpdate() override;
    void BeforeDisplayInit() override;
    void ApplyCommandLineOption(const std::string& theName, const std::string& theValue) override;

    // Frame times (update + draw + present) in microseconds, level frames
    // only: wall time, and the main thread's CPU time, which the machine's
    // load does not spoil.
    std::vector<double> mLevelFrames;
    std::vector<double> mLevelFramesCpu;
    // The same for the frames of the idle main menu.
    std::vector<double> mMenuFrames;
    std::vector<double> mMenuFramesCpu;
    // Per level frame, for the frame log: the update it ends with, its
    // times, the frames drawn in it and what the layer cache did for the
    // last of them.
    struct FrameRecord
    {
        int mUpdate;
        double mWall;
        double mCpu;
        double mEnd; // the steady clock at its end, in seconds (perf -k CLOCK_MONOTONIC)
        int mDraws;
        LayerCache::Report mReport;
    };
    std::vector<FrameRecord> mLevelRecords;
    int mLevelUpdates = 0;
    double mLevelSeconds = 0;
    double mMenuSeconds = -1;
    int mMenuUpdate = -1;
    double mFirstFrameSeconds = -1;

private:
    bool InLevel() const;
    bool InIdleMenu() const;

    Mode mMode;
    bool mSoftware;
    std::chrono::steady_clock::time_point mStart;
    std::chrono::steady_clock::time_point mLastTick;
    double mLastTickCpu = 0;
    bool mLastTickInLevel = false;
    bool mLastTickInMenu = false;
    int mLastTickDraws = 0;
};
