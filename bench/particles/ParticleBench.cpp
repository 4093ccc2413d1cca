// The particle effects at full load: 20 emitters of the presets that take a
// ring size (radial bursts, sparkle pairs, puffs, trail smoke), 500
// particles each, fired often enough that every ring stays in flight, in a
// 1280 x 800 window (screen scale 2/3). Measured on one thread: the update
// pass, the draw pass into a MemoryImage, and a whole frame of both. The
// peer draws the same sprites straight through the strip, without the
// scene's collection, sort and per-object set-up.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/display/DDImage.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/raster/TriangleRoutines.h"
#include "framework/services/FloatMatrix3.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/ObjBase.h"

namespace
{
const int kWidth = 1280;
const int kHeight = 800;
const int kRing = 500;

struct Source
{
    int mPreset;
    int mFiresPerFrame; // enough that releases outpace the ring
};

// 5 of each: 10 a fire for 89 frames, 1 a call for 96, 1 for 105, 1 for 61.
const Source kSources[] = {{1, 1}, {4, 6}, {6, 5}, {7, 9}};

// A soft round glow in each of the 8 cells, brighter towards the centre.
Vesk::DDImage* GlowSheet()
{
    const int cell = 49;
    std::vector<uint32_t> pixels(cell * 8 * cell);
    for (int f = 0; f < 8; ++f)
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
            {
                float dx = x - 24.0f, dy = y - 24.0f;
                float d = std::sqrt(dx * dx + dy * dy) / 24.0f;
                uint32_t a = d >= 1 ? 0 : (uint32_t)(255 * (1 - d) * (1 - d));
                pixels[y * cell * 8 + f * cell + x] = (a << 24) | 0xFFE0A0;
            }
    Vesk::DDImage* sheet = new Vesk::DDImage();
    sheet->SetPixels(pixels.data(), cell * 8, cell, true);
    return sheet;
}

class ParticleScene
{
public:
    ParticleScene()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        Vesk::InitTriangleRoutineTable();
        mApp = new GameApp();
        mApp->mWidth = kWidth;
        mApp->mHeight = kHeight;
        mApp->mWindowToVirtualX = 1920.0f / kWidth;
        mApp->mWindowToVirtualY = 1200.0f / kHeight;
        gScreenScaleX = kWidth / 1920.0f;
        gScreenScaleY = kHeight / 1200.0f;
        ApplyScreenScale();
        InitScene(mApp);
        CreateParticleLayer();
        gParticleStrip = new Anim();
        gParticleStrip->Build(GlowSheet(), 1, gScreenScaleX, gScreenScaleY, 49, 49, 8);
        SeedGameRandom(93136753);
        for (int i = 0; i < 20; ++i)
        {
            ObjBase* holder = new ObjBase();
            holder->SetParam(PARAM_X, -760 + (i % 5) * 380.0f);
            holder->SetParam(PARAM_Y, -450 + (i / 5) * 300.0f);
            holder->Activate(holder, false);
            holder->CreateEffectSet();
            const Source& s = kSources[i % 4];
            holder->mEffectSet->CreatePreset(s.mPreset, 0, kRing);
            mHolders.push_back(holder);
        }
        mScreen.CreateEmpty(kWidth, kHeight);
        for (int i = 0; i < 200; ++i)
            Update();
    }

    void Update()
    {
        for (int i = 0; i < (int)mHolders.size(); ++i)
        {
            const Source& s = kSources[i % 4];
            for (int k = 0; k < s.mFiresPerFrame; ++k)
                mHolders[i]->mEffectSet->FirePreset(s.mPreset, 0, 0, nullptr);
        }
        SceneTick(++mFrame);
    }

    void Draw()
    {
        Vesk::Graphics g(&mScreen);
        g.SetColor(Vesk::Color(16, 20, 40));
        g.FillRectangle(0, 0, kWidth, kHeight);
        SceneDraw(&g);
    }

    int LiveParticles() const
    {
        int n = 0;
        for (ObjBase* p = gParticleLayer->mFirstChild[LIST_ACTIVE]; p; p = p->mNextSibling[LIST_ACTIVE])
            ++n;
        return n;
    }

    GameApp* mApp;
    std::vector<ObjBase*> mHolders;
    Vesk::MemoryImage mScreen;
    int mFrame = 0;
};

ParticleScene& Scene()
{
    static ParticleScene* scene = new ParticleScene();
    return *scene;
}

void Report(benchmark::State& theState, int theParticles)
{
    theState.counters["particles"] = theParticles;
    theState.counters["particles/s"] =
        benchmark::Counter((double)theParticles * theState.iterations(), benchmark::Counter::kIsRate);
}

void BM_ParticleUpdate(benchmark::State& theState)
{
    ParticleScene& scene = Scene();
    for (auto _ : theState)
        scene.Update();
    Report(theState, scene.LiveParticles());
}

void BM_ParticleDraw(benchmark::State& theState)
{
    ParticleScene& scene = Scene();
    for (auto _ : theState)
        scene.Draw();
    Report(theState, scene.LiveParticles());
}

void BM_ParticleFrame(benchmark::State& theState)
{
    ParticleScene& scene = Scene();
    for (auto _ : theState)
    {
        scene.Update();
        scene.Draw();
    }
    Report(theState, scene.LiveParticles());
}

// The peer: the particles of the current frame drawn straight through the
// strip with their world values, in layer order.
void BM_PeerDirectStripDraw(benchmark::State& theState)
{
    ParticleScene& scene = Scene();
    std::vector<ObjBase*> particles;
    for (ObjBase* p = gParticleLayer->mFirstChild[LIST_ACTIVE]; p; p = p->mNextSibling[LIST_ACTIVE])
        particles.push_back(p);
    for (auto _ : theState)
    {
        Vesk::Graphics g(&scene.mScreen);
        g.SetColor(Vesk::Color(16, 20, 40));
        g.FillRectangle(0, 0, kWidth, kHeight);
        g.SetTintImages(true);
        for (ObjBase* p : particles)
        {
            const float* W = p->mWorldParams;
            Vesk::PlaneTransform transform;
            transform.ScaleBy(W[PARAM_SCALE_X], W[PARAM_SCALE_Y]);
            transform.RotateBy(W[PARAM_ROTATION]);
            g.SetColor(Vesk::Color((int)(W[PARAM_RED] * 255), (int)(W[PARAM_GREEN] * 255),
                                   (int)(W[PARAM_BLUE] * 255), (int)(W[PARAM_ALPHA] * 255)));
            g.SetDrawMode(p->mDrawMode);
            p->mStrip->DrawFrame(&g, W[PARAM_X], W[PARAM_Y], transform, 0, 0, (int)p->mParams[PARAM_FRAME]);
        }
    }
    Report(theState, (int)particles.size());
}
} // namespace

BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerDirectStripDraw)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
