// One level frame at 1280 x 800 on one thread: the scene's update and its
// draw onto a software picture, with the 1280 pipe pieces and fill cells in
// place and a fill wave always on its way. The peer draws the backdrop alone.
#include "ContentApp.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/level/BackDrop.h"
#include "game/level/Board.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace LevelTests;

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

int gFrame = 0;

// A level 0 screen in play with a wall and its wave.
Board* MakeLevelInPlay()
{
    GameApp* app = TestApp();
    app->mWidth = kWidth;
    app->mHeight = kHeight;
    app->mWindowToVirtualX = app->mWindowToVirtualY = 1.5f;
    app->mLayoutToVirtualX = app->mLayoutToVirtualY = 1.5f;
    gScreenScaleX = gScreenScaleY = kWidth / 1920.0f;
    ApplyScreenScale();
    InitScene(app);
    SetKeyFrameApp(app);
    gReadLevelPicture = ReadThroughTestApp;
    PipeObj::LoadImages();
    FillObj::LoadImages();
    LevelObj::CreateGridCells();
    Player* player = new Player();
    player->mHidden = false;
    gCurrentPlayer = player;
    Board* board = new Board();
    while (board->mLevel->mState != LEVEL_PLAYING)
        SceneTick(++gFrame);
    for (int i = 0; i < 45; ++i)
        SceneTick(++gFrame);
    return board;
}

// A new wave over the right half whenever the last one has landed.
void KeepAWaveRunning()
{
    if (!FillWavesIdle())
        return;
    for (GridCell& cell : gGrid)
    {
        cell.fill->SetInField(IsSquareInField(cell.column, cell.row) ? -1 : 0);
        cell.fill->ApplyInField();
    }
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    LevelObj::CommitSplit(20, 15, 1, 4, 27);
}

// Times each iteration of theStep and reports their median.
template <typename Step> void Measure(benchmark::State& state, Step theStep)
{
    Vesk::MemoryImage image;
    image.CreateEmpty(kWidth, kHeight);
    std::vector<double> times;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        Vesk::Graphics g(&image);
        theStep(&g);
        benchmark::ClobberMemory();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (times.empty())
        return;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["median_ms"] = times[times.size() / 2];
}

void LevelFrame(Vesk::Graphics* g)
{
    KeepAWaveRunning();
    SceneTick(++gFrame);
    SceneDraw(g);
}

Board* gBoard = nullptr;

// The pointer rests where a window's buttons sit.
void MouseAtScreenCentre() { SetMousePos(kWidth / 2, kHeight / 2); }

void EnsureLevel()
{
    if (gBoard == nullptr)
        gBoard = MakeLevelInPlay();
}

void BM_LevelFrame(benchmark::State& state)
{
    EnsureLevel();
    Measure(state, LevelFrame);
}

// The busiest frame: all 1280 pieces shown, turning in the statistics
// picture, over a fill wave.
void BM_AllPiecesFrame(benchmark::State& state)
{
    EnsureLevel();
    for (GridCell& cell : gGrid)
        cell.pipe->StartStatsMorph();
    Measure(state, LevelFrame);
}

// The level at thePauseLevel with one frame shown: its draw states.
std::vector<ObjDrawState> ShowOneFrame(int thePauseLevel)
{
    EnsureLevel();
    SetPauseLevel(thePauseLevel);
    MouseAtScreenCentre();
    std::vector<ObjDrawState> shown;
    SceneTick(++gFrame);
    SceneCollectForDraw();
    CaptureDrawStates(shown);
    SceneDrawDone();
    return shown;
}

// An update of the level as the game widget runs it when nothing is to be
// drawn: the update pass, the hover pick, the frame's draw list and the
// comparison of its draw states with those of the frame last shown. The
// peer collects and sorts the list from nothing, as each update once did.
void IdleUpdate(benchmark::State& state, int thePauseLevel, bool theFresh)
{
    std::vector<ObjDrawState> shown = ShowOneFrame(thePauseLevel);
    int same = 0;
    Measure(state, [&](Vesk::Graphics*) {
        SceneTick(++gFrame);
        if (theFresh)
        {
            gDrawCount = 0;
            CollectDrawList(gSceneRoot);
            std::sort(gDrawList, gDrawList + gDrawCount, [](const ObjBase* a, const ObjBase* b) {
                return a->mWorldParams[PARAM_DEPTH] < b->mWorldParams[PARAM_DEPTH];
            });
        }
        SceneHoverPass();
        SceneCollectForDraw();
        same += DrawStatesMatch(shown);
    });
    state.counters["unchanged"] = same;
    SetPauseLevel(0);
}

// The game sleeps between updates while other programs run, so its objects
// are mostly out of the caches when an update starts: the cold variants
// push them out before each timed update.
void EvictCaches()
{
    static std::vector<unsigned char> sSweep(64u << 20);
    for (size_t i = 0; i < sSweep.size(); i += 64)
        sSweep[i] = (unsigned char)(sSweep[i] + 1);
    benchmark::ClobberMemory();
}

// Times theUpdate with the caches swept before each run (theAfter runs
// untimed after it); the median goes to the counters.
template <class Update, class After> void TimeCold(benchmark::State& state, Update theUpdate, After theAfter)
{
    std::vector<double> times;
    for (auto _ : state)
    {
        state.PauseTiming();
        EvictCaches();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        theUpdate();
        benchmark::ClobberMemory();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        theAfter();
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["median_us"] = times[times.size() / 2];
}

// The idle level's update alone (nothing filled, the bugs roaming): the
// update pass and the hover pick, cold as the game meets it.
void BM_LevelUpdateCold(benchmark::State& state)
{
    EnsureLevel();
    MouseAtScreenCentre();
    TimeCold(
        state,
        [] {
            SceneTick(++gFrame);
            SceneHoverPass();
        },
        [] { SceneDrawDone(); });
}

// The paused update as IdleUpdate runs it, cold.
void BM_PausedUpdateCold(benchmark::State& state)
{
    std::vector<ObjDrawState> shown = ShowOneFrame(1);
    int same = 0;
    TimeCold(
        state,
        [&] {
            SceneTick(++gFrame);
            SceneHoverPass();
            SceneCollectForDraw();
            same += DrawStatesMatch(shown);
        },
        [] {});
    state.counters["unchanged"] = same;
    SetPauseLevel(0);
}

void BM_PausedUpdate(benchmark::State& state) { IdleUpdate(state, 1, false); }
void BM_PausedUpdateFreshList(benchmark::State& state) { IdleUpdate(state, 1, true); }
void BM_InLevelMenuUpdate(benchmark::State& state) { IdleUpdate(state, 2, false); }

void BM_BackdropOnly(benchmark::State& state)
{
    EnsureLevel();
    Measure(state, [](Vesk::Graphics* g) { gBackDrop->Draw(g); });
}
} // namespace

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AllPiecesFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LevelUpdateCold)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(BM_PausedUpdateCold)->Unit(benchmark::kMicrosecond)->Iterations(400);
BENCHMARK(BM_PausedUpdate)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PausedUpdateFreshList)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_InLevelMenuUpdate)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BackdropOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
