// One frame of the busiest level the bug budget allows: 68 bugs (every kind
// at its most, ant column and both chains included) on a generated level's
// field of pipes with a rope shot in flight, updated and drawn into a
// 1280 x 800 memory picture on one thread. The peer is the same field and
// rope without bugs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/services/PakFile.h"
#include "framework/services/PakInterface.h"
#include "game/bugs/Ant.h"
#include "game/bugs/Bee.h"
#include "game/bugs/Beetle.h"
#include "game/bugs/BugBrainFly.h"
#include "game/bugs/BugBrainMoth.h"
#include "game/bugs/BugBudget.h"
#include "game/bugs/BugFactory.h"
#include "game/bugs/BugImg.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/Caterpillar.h"
#include "game/bugs/Centipede.h"
#include "game/bugs/FlyObj.h"
#include "game/bugs/MothObj.h"
#include "game/bugs/Roach.h"
#include "game/bugs/Rolly.h"
#include "game/bugs/Skeeter.h"
#include "game/level/FieldLayout.h"
#include "game/level/FillObj.h"
#include "game/level/GridCell.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/RopeObj.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"

namespace
{
const int kWidth = 1280;
const int kHeight = 800;
const int kLevel = 120;

GameApp* App()
{
    static GameApp* app = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        gPakInterface.AddArchive(std::string(QUOBBLE_BINARY_DIR) + "/bin/main.pak");
        PublishPakInterface(&gPakInterface);
        return new GameApp();
    }();
    return app;
}

// The scene of one run: the field of pipes and fill squares, the wave, and
// the bugs when asked.
class Field
{
public:
    explicit Field(bool withBugs)
    {
        GameApp* app = App();
        app->mWidth = kWidth;
        app->mHeight = kHeight;
        app->mWindowToVirtualX = 1920.0f / kWidth;
        app->mWindowToVirtualY = 1200.0f / kHeight;
        gScreenScaleX = kWidth / 1920.0f;
        gScreenScaleY = kHeight / 1200.0f;
        ApplyScreenScale();
        delete gSceneRoot; // the application made one at its own size
        gSceneRoot = nullptr;
        InitScene(app);
        SetKeyFrameApp(app);
        CreateParticleLayer();
        LoadParticleStrip();
        for (auto load : {BugImg::LoadImages, Ant::LoadImages, Beetle::LoadImages, Caterpillar::LoadImages,
                          Centipede::LoadImages, Bee::LoadImages, FlyObj::LoadImages, MothObj::LoadImages,
                          Roach::LoadImages, Rolly::LoadImages, Skeeter::LoadImages, BugBrainFly::LoadPaths,
                          BugBrainMoth::LoadPaths})
            load();

        mField = new ObjBase();
        mField->SetParam(PARAM_X, -620);
        mField->SetParam(PARAM_Y, -496);
        mField->Activate(mField, false);
        mLevel = new LevelObj();
        mLevel->mPlayLayer = mField;
        mLevel->Deactivate(mLevel); // its own flow stays out of the measured field
        SetCurrentLevel(mLevel);
        RopeObj::LoadImages();
        mRope = new RopeObj();
        mRope->SetParent(mField, nullptr);
        mLevel->mRope = mRope;

        SeedGameRandom(kLevel + 93136740u);
        mLayout.ResetGrid();
        mLayout.GenerateLayout(kLevel);
        mLayout.MarkInteriorCells();
        mLayout.ClassifyBorderCells();
        Anim* pipes = LoadAnim("images/pipes01", 2, false, 33, 33, 16, false);
        for (int c = 0; c < kGridColumns; ++c)
            for (int r = 0; r < kGridRows; ++r)
            {
                GridCell& cell = CellAt(c, r);
                cell.fill = new FillObj();
                cell.pipe = new PipeObj();
                PipeObj* pipe = cell.pipe;
                pipe->mColumn = c;
                pipe->mRow = r;
                pipe->SetParent(mField, nullptr);
                pipe->SetParam(PARAM_X, 31.0f * c);
                pipe->SetParam(PARAM_Y, 31.0f * r);
                pipe->mStrip = pipes;
                // The looks of a corner, a horizontal and a vertical piece.
                const int shapes[4] = {PIPE_NONE, PIPE_CORNER, PIPE_HORIZONTAL, PIPE_VERTICAL};
                const int looks[4] = {11, 0, 3, 7};
                int kind = BaseCellKind(c, r);
                int k = kind >= 1 && kind <= 3 ? kind : 0;
                pipe->mShape = shapes[k];
                pipe->SetParam(PARAM_FRAME, static_cast<float>(looks[k]));
                if (k > 0)
                    pipe->Activate(pipe, false);
            }
        RebuildAllLinks();

        BugObj::ClearRegistry();
        ResetBugGlobals();
        if (withBugs)
        {
            BugBudget budget;
            budget.mFlyerCount = 0;
            budget.mCrawlerCount = 0;
            for (int kind = 0; kind < BUG_KIND_COUNT; ++kind)
                for (int n = 0; n < budget.mTable[kind].mMax; ++n)
                {
                    int* list = budget.mTable[kind].mGroup == 2 ? budget.mFlyers : budget.mCrawlers;
                    int& count = budget.mTable[kind].mGroup == 2 ? budget.mFlyerCount : budget.mCrawlerCount;
                    list[count++] = kind;
                }
            int columns[40], rows[32];
            ShuffleIndices(40, columns);
            ShuffleIndices(32, rows);
            PlacementLists lists;
            lists.mStraight = mLayout.mStraightList;
            lists.mStraightCount = mLayout.mStraightCount;
            lists.mInterior = mLayout.mInteriorList;
            lists.mInteriorCount = mLayout.mInteriorCount;
            lists.mColumns = columns;
            lists.mRows = rows;
            PlaceLevelBugs(kLevel, true, budget, lists);
            for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
                bug->SetParent(mField, nullptr);
        }
        mScreen.CreateEmpty(kWidth, kHeight);
    }
    ~Field()
    {
        SetCurrentLevel(nullptr);
        // The pieces go with the field object; the level must not reach them.
        for (GridCell& cell : gGrid)
            cell.pipe = nullptr, cell.fill = nullptr;
        delete gSceneRoot;
        gSceneRoot = nullptr;
        BugObj::ClearRegistry();
    }

    // A rope in flight across the field's middle row, again whenever the
    // last one has come to rest.
    void Frame()
    {
        int rope = RopeObj::State(mRope);
        if (rope != ROPE_FLYING && rope != ROPE_SNAPPING)
            RopeObj::Launch(mRope, false, 20, 16, 0, 39);
        mFlyingFrames += RopeObj::State(mRope) == ROPE_FLYING;
        SceneTick(++mFrame);
        Vesk::Graphics g(&mScreen);
        g.SetColor(Vesk::Color(40, 60, 30, 255)); // the backdrop the level draws first
        g.FillRectangle(0, 0, kWidth, kHeight);
        SceneDraw(&g);
    }

    int LiveBugs() const { return gLiveBugCount; }
    int FlyingFrames() const { return mFlyingFrames; }

private:
    FieldLayout mLayout;
    ObjBase* mField = nullptr;
    LevelObj* mLevel = nullptr;
    RopeObj* mRope = nullptr;
    Vesk::MemoryImage mScreen;
    int mFrame = 0;
    int mFlyingFrames = 0;
};

void BM_BusiestBugField(benchmark::State& state)
{
    Field field(true);
    int placed = field.LiveBugs();
    for (auto _ : state)
        field.Frame();
    state.counters["bugs_placed"] = placed;
    state.counters["bugs_left"] = field.LiveBugs();
    state.counters["rope_flying_frames"] = field.FlyingFrames();
}

void BM_SameFieldWithoutBugs(benchmark::State& state)
{
    Field field(false);
    for (auto _ : state)
        field.Frame();
    state.counters["rope_flying_frames"] = field.FlyingFrames();
}
} // namespace

BENCHMARK(BM_BusiestBugField)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_SameFieldWithoutBugs)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK_MAIN();
