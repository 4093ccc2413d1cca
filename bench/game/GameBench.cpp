// The real game run in this process on the sample content, for its figures:
//   --mode=frames     a recorded input script replayed under the virtual
//                     clock: median and 99th-percentile level frame time
//                     (update, draw and present), wall time and the
//                     main thread's CPU time; the load average before
//                     and after; the same for the idle main menu's frames
//   --mode=fast       the same with the level updated without drawing:
//                     updates a second
//   --mode=startup    real time: from start-up to the idle main menu
// with --device=software|3d and --depth=16|32 for the display, and the
// peak resident memory of the process. Other arguments go to the game
// (-record, -play, -demofile=...). The desktop size is the display's own.
// --frame-log=FILE writes one line per level frame of --mode=frames: the
// update, wall and CPU microseconds, frames drawn, and what the layer cache
// did (layer step, drawn whole, layer and frame objects, patch and damage
// pixels, damage rectangles, objects of the under-layer, object draws), and when the frame ended on the steady clock
// (seconds, as `perf record -k CLOCK_MONOTONIC` stamps its samples).
#include <sys/resource.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchGameApp.h"

namespace
{
double Percentile(std::vector<double> theValues, double theShare)
{
    if (theValues.empty())
        return 0;
    std::sort(theValues.begin(), theValues.end());
    size_t index = std::min(theValues.size() - 1, (size_t)(theShare * (double)theValues.size()));
    return theValues[index];
}

std::string Option(int argc, char** argv, const char* theName, const char* theDefault)
{
    size_t length = std::strlen(theName);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], theName, length) == 0 && argv[i][length] == '=')
            return argv[i] + length + 1;
    return theDefault;
}
// The first three fields of /proc/loadavg: a noisy machine shows here.
std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
} // namespace

int main(int argc, char** argv)
{
    std::string mode = Option(argc, argv, "--mode", "frames");
    bool software = Option(argc, argv, "--device", "3d") == "software";
    int depth = Option(argc, argv, "--depth", "32") == "16" ? 16 : 32;
    BenchGameApp::Mode appMode = mode == "fast"      ? BenchGameApp::MODE_FAST_FORWARD
                                 : mode == "startup" ? BenchGameApp::MODE_STARTUP
                                                     : BenchGameApp::MODE_FRAMES;

    Win32Host::RequireDisplay();
    std::string loadBefore = LoadAverage();
    gDesktopWidth = GetSystemMetrics(SM_CXSCREEN);
    gDesktopHeight = GetSystemMetrics(SM_CYSCREEN);
    BenchGameApp* app = new BenchGameApp(appMode, software, depth);
    app->Init();
    app->Start();

    char config[96];
    std::snprintf(config, sizeof(config), "%dx%d %d-bit %s", app->mWidth, app->mHeight, depth,
                  software ? "software" : "3D device");
    std::printf("%s: load average %s at the start, %s at the end\n", config, loadBefore.c_str(),
                LoadAverage().c_str());
    if (appMode == BenchGameApp::MODE_FRAMES)
    {
        std::printf("%s: %zu level frames, wall median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms\n",
                    config, app->mLevelFrames.size(), Percentile(app->mLevelFrames, 0.5) / 1000,
                    Percentile(app->mLevelFrames, 0.99) / 1000, Percentile(app->mLevelFrames, 1.0) / 1000);
        std::printf("%s: %zu level frames, main-thread CPU median %.2f ms, 99th percentile %.2f ms, slowest "
                    "%.2f ms\n",
                    config, app->mLevelFramesCpu.size(), Percentile(app->mLevelFramesCpu, 0.5) / 1000,
                    Percentile(app->mLevelFramesCpu, 0.99) / 1000, Percentile(app->mLevelFramesCpu, 1.0) / 1000);
        std::printf("%s: %zu idle main menu frames, wall median %.2f ms, 99th percentile %.2f ms; main-thread "
                    "CPU median %.2f ms, 99th percentile %.2f ms\n",
                    config, app->mMenuFrames.size(), Percentile(app->mMenuFrames, 0.5) / 1000,
                    Percentile(app->mMenuFrames, 0.99) / 1000, Percentile(app->mMenuFramesCpu, 0.5) / 1000,
                    Percentile(app->mMenuFramesCpu, 0.99) / 1000);
    }
    else if (appMode == BenchGameApp::MODE_FAST_FORWARD)
        std::printf("%s: %d level updates without drawing in %.2f s, %.0f updates a second\n", config,
                    app->mLevelUpdates, app->mLevelSeconds,
                    app->mLevelSeconds > 0 ? app->mLevelUpdates / app->mLevelSeconds : 0.0);
    else
        std::printf("%s: first frame %.3f s, idle main menu %.3f s (update %d, %d ms of it the logo, loading "
                    "and doors at 10 ms an update)\n",
                    config, app->mFirstFrameSeconds, app->mMenuSeconds, app->mMenuUpdate, app->mMenuUpdate * 10);
    std::string frameLog = Option(argc, argv, "--frame-log", "");
    if (appMode == BenchGameApp::MODE_FRAMES && !frameLog.empty())
    {
        static const char* kSteps[] = {"none", "kept", "patched", "extended", "rebuilt"};
        if (FILE* file = std::fopen(frameLog.c_str(), "w"))
        {
            std::fprintf(file, "update wall cpu draws layer whole from count patch damage rects under drawn end\n");
            for (const BenchGameApp::FrameRecord& r : app->mLevelRecords)
                std::fprintf(file, "%d %.0f %.0f %d %s %d %d %d %lld %lld %d %d %d %.6f\n", r.mUpdate, r.mWall, r.mCpu,
                             r.mDraws, kSteps[r.mReport.mLayer], r.mReport.mWhole ? 1 : 0, r.mReport.mFrom,
                             r.mReport.mCount, (long long)r.mReport.mPatchArea, (long long)r.mReport.mDamageArea,
                             r.mReport.mDamageRects, r.mReport.mUnder, r.mReport.mDrawn, r.mEnd);
            std::fclose(file);
        }
    }
    delete app;
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: peak resident memory %.1f MB\n", config, usage.ru_maxrss / 1024.0);
    return 0;
}
