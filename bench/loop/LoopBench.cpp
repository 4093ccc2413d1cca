// Updates per real second of the sample application on the virtual clock
// (what demo fast-forward and the end-to-end runs stand on), against a peer
// that only pumps the window messages and sleeps per update.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/stat.h>

#include "SampleApp.h"
#include "framework/widgets/WidgetManager.h"

namespace
{
void SetUpHeadless()
{
    Win32Host::SetVirtualClock(true);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
    std::string folder = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-bench-loop";
    mkdir(folder.c_str(), 0700);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

// The application's own loop, one fixed update per iteration.
void BM_SampleAppUpdates(benchmark::State& state)
{
    SetUpHeadless();
    SampleApp app;
    app.mSingleInstance = false;
    app.mCommandLineRead = true; // the arguments are the benchmark's
    app.Init();
    app.mWidget->mDrawsSomething = state.range(0) != 0;
    app.mLoadingDone = true;
    app.mRunning = true;
    app.mLastTimeCheck = timeGetTime();
    int before = app.mUpdateCount;
    for (auto _ : state)
    {
        if (!app.PumpUntilUpdate())
            state.SkipWithError("the loop ended");
    }
    state.counters["updates_per_s"] =
        benchmark::Counter((double)(app.mUpdateCount - before), benchmark::Counter::kIsRate);
    state.counters["presents"] = app.mPresents;
    state.counters["draws"] = (int)app.mDrawCount;
    app.mRunning = false;
    app.Shutdown();
}
BENCHMARK(BM_SampleAppUpdates)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The peer: a message pump and a 10 ms sleep per update, nothing else.
void BM_BarePumpAndSleep(benchmark::State& state)
{
    SetUpHeadless();
    for (auto _ : state)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
    state.counters["updates_per_s"] =
        benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BarePumpAndSleep)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
