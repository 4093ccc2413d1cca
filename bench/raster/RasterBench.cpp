// Scenes drawn the same way by the rasteriser and by each peer into a
// 1920 x 1200 frame, one thread, aliased edges, the same sampling. Before a
// peer is timed its picture is compared with ours; rates are covered pixels
// per second ("px/s"), the same count for every engine of a scene.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/raster/TriangleRasterizer.h"
#include "framework/raster/TriangleRoutines.h"

#ifdef QUOBBLE_BENCH_PIXMAN
#include <pixman.h>
#endif
#ifdef QUOBBLE_BENCH_SDL
#include <SDL.h>
#endif

namespace
{

using namespace Vesk;

const int kWidth = 1920;
const int kHeight = 1200;
const uint32_t kBackground = 0xFF406080;

// ---- scenes ----

enum SceneKind
{
    SCENE_OPAQUE,        // sprite, no alpha
    SCENE_ALPHA,         // sprite with soft alpha
    SCENE_TINTED,        // sprite with alpha, tinted
    SCENE_BILINEAR,      // opaque sprite, bilinear
    SCENE_GOURAUD,       // untextured, vertex colours
    SCENE_VERTEX_TEXTURE, // textured and vertex coloured
    SCENE_SMALL_SPRITES, // 2,000 small sprites with alpha
    // Pictures larger than a core's cache, as a menu's backdrop layers are
    // (the rasteriser alone):
    SCENE_LARGE_TURNED, // slightly turned, with alpha
    SCENE_LARGE_SHRUNK  // upright, shrunk to two thirds, tinted alpha
};

struct Quad
{
    float x[4], y[4]; // strip order: top left, top right, bottom left, bottom right
    uint32_t colour[4];
};

struct Scene
{
    SceneKind mKind;
    int mTexSize;
    std::vector<uint32_t> mTexels; // 0xAARRGGBB, not premultiplied
    std::vector<Quad> mQuads;
    uint32_t mTint; // 0xAARRGGBB, white when untinted
    bool mLinear, mHasAlpha, mVertexColours, mTextured;
};

std::vector<uint32_t> MakeSprite(int N, bool withAlpha)
{
    std::vector<uint32_t> aTexels(static_cast<size_t>(N) * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
        {
            double dx = x + 0.5 - N / 2.0, dy = y + 0.5 - N / 2.0, r = std::sqrt(dx * dx + dy * dy);
            uint32_t a = 255;
            if (withAlpha)
                a = static_cast<uint32_t>(std::clamp((N / 2.0 - r) * 512.0 / N, 0.0, 255.0));
            // Smooth, so the engines' different sample points stay close.
            uint32_t red = static_cast<uint32_t>(128 + 100 * std::sin((x + y) * 3.14159265 / N));
            uint32_t green = static_cast<uint32_t>(x * 255 / N);
            uint32_t blue = static_cast<uint32_t>(y * 255 / N);
            aTexels[static_cast<size_t>(y) * N + x] = (a << 24) | (red << 16) | (green << 8) | blue;
        }
    return aTexels;
}

// The sprite's corners mapped by scale and turn about the frame point.
Quad SpriteQuad(float cx, float cy, float theHalf, float theScale, float theAngle)
{
    Quad q;
    const float kSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    float c = std::cos(theAngle) * theScale, s = std::sin(theAngle) * theScale;
    for (int i = 0; i < 4; ++i)
    {
        float px = kSigns[i][0] * theHalf, py = kSigns[i][1] * theHalf;
        q.x[i] = cx + c * px - s * py;
        q.y[i] = cy + s * px + c * py;
        q.colour[i] = 0xFFFFFFFF;
    }
    return q;
}

Scene MakeScene(SceneKind theKind)
{
    Scene s;
    s.mKind = theKind;
    bool aLarge = theKind == SCENE_LARGE_TURNED || theKind == SCENE_LARGE_SHRUNK;
    s.mTexSize = theKind == SCENE_SMALL_SPRITES ? 32 : aLarge ? 1024 : 256;
    s.mHasAlpha = theKind == SCENE_ALPHA || theKind == SCENE_TINTED || theKind == SCENE_SMALL_SPRITES || aLarge;
    s.mTexels = MakeSprite(s.mTexSize, s.mHasAlpha);
    s.mTint = theKind == SCENE_TINTED ? 0xFFFFB45A : theKind == SCENE_LARGE_SHRUNK ? 0xC0FFFFFF : 0xFFFFFFFF;
    s.mLinear = theKind == SCENE_BILINEAR;
    s.mVertexColours = theKind == SCENE_GOURAUD || theKind == SCENE_VERTEX_TEXTURE;
    s.mTextured = theKind != SCENE_GOURAUD;
    if (theKind == SCENE_SMALL_SPRITES)
    {
        std::mt19937 aRandom(5);
        std::uniform_real_distribution<float> aX(40, kWidth - 40), aY(40, kHeight - 40), aTurn(0, 6.28f),
            aScale(0.8f, 1.6f);
        for (int i = 0; i < 2000; ++i)
            s.mQuads.push_back(SpriteQuad(aX(aRandom), aY(aRandom), 16, aScale(aRandom), aTurn(aRandom)));
    }
    else if (theKind == SCENE_GOURAUD || theKind == SCENE_VERTEX_TEXTURE)
    {
        // One large triangle: the strip's first triangle of a quad whose
        // fourth vertex lies on the third.
        Quad q = SpriteQuad(kWidth / 2.0f, kHeight / 2.0f, 128, 4.2f, 0.25f);
        q.colour[0] = 0xFFFF2020;
        q.colour[1] = 0xFF20FF20;
        q.colour[2] = 0xFF2020FF;
        q.x[3] = q.x[2];
        q.y[3] = q.y[2];
        q.colour[3] = q.colour[2];
        s.mQuads.push_back(q);
    }
    else if (theKind == SCENE_LARGE_TURNED)
        s.mQuads.push_back(SpriteQuad(kWidth / 2.0f, kHeight / 2.0f, 512, 1.0f, 0.05f));
    else if (theKind == SCENE_LARGE_SHRUNK)
        s.mQuads.push_back(SpriteQuad(kWidth / 2.0f, kHeight / 2.0f, 512, 0.66f, 0.0f));
    else
        s.mQuads.push_back(SpriteQuad(kWidth / 2.0f, kHeight / 2.0f, 128, 4.0f, 0.35f));
    return s;
}

// ---- frames ----

struct Layout
{
    const char* name;
    int format;
    int bytes;
};

const Layout kLayouts[4] = {{"A8R8G8B8", PIXFMT_A8R8G8B8, 4},
                            {"X8R8G8B8", PIXFMT_X8R8G8B8, 4},
                            {"R5G6B5", PIXFMT_R5G6B5, 2},
                            {"X1R5G5B5", PIXFMT_X1R5G5B5, 2}};

struct Frame
{
    Layout mLayout;
    std::vector<uint32_t> mStore;
    void* Bits() { return mStore.data(); }
    int Pitch() const { return kWidth * mLayout.bytes; }

    explicit Frame(const Layout& theLayout)
        : mLayout(theLayout), mStore(static_cast<size_t>(kWidth) * kHeight * theLayout.bytes / 4 + 1)
    {
        Clear();
    }
    void Clear()
    {
        for (int i = 0; i < kWidth * kHeight; ++i)
            Set(i, kBackground);
    }
    void Set(int i, uint32_t c)
    {
        if (mLayout.bytes == 4)
            mStore[i] = c;
        else if (mLayout.format == PIXFMT_R5G6B5)
            reinterpret_cast<uint16_t*>(mStore.data())[i] =
                static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F));
        else
            reinterpret_cast<uint16_t*>(mStore.data())[i] =
                static_cast<uint16_t>(((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x1F));
    }
    // The pixel as 8-bit red, green, blue.
    uint32_t Rgb(int i) const
    {
        if (mLayout.bytes == 4)
            return mStore[i] & 0xFFFFFF;
        uint32_t p = reinterpret_cast<const uint16_t*>(mStore.data())[i];
        if (mLayout.format == PIXFMT_R5G6B5)
            return (((p >> 11) & 31) << 19) | (((p >> 5) & 63) << 10) | ((p & 31) << 3);
        return (((p >> 10) & 31) << 19) | (((p >> 5) & 31) << 11) | ((p & 31) << 3);
    }
};

// ---- the rasteriser ----

void DrawOurs(const Scene& s, Frame& f)
{
    TriTexture aTexture{s.mTexels.data(), s.mTexSize, s.mTexSize * s.mTexSize};
    TriStripTarget t{};
    t.mClipWidth = kWidth;
    t.mClipHeight = kHeight;
    t.mColour = TriColour{static_cast<int32_t>(s.mTint >> 24), static_cast<int32_t>((s.mTint >> 16) & 0xFF),
                          static_cast<int32_t>((s.mTint >> 8) & 0xFF), static_cast<int32_t>(s.mTint & 0xFF)};
    t.mTint = s.mTint != 0xFFFFFFFF;
    t.mTexture = s.mTextured ? &aTexture : nullptr;
    t.mTextureHeight = s.mTexSize;
    t.mTextureAlpha = s.mTextured && (s.mHasAlpha || s.mLinear);
    t.mLinear = s.mLinear;
    t.mVertexColours = s.mVertexColours;
    t.mBits = f.Bits();
    t.mPitch = f.Pitch();
    t.mFormat = f.mLayout.format;
    const float kUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const Quad& q : s.mQuads)
    {
        // Pixel (c, r) samples the point (c + 0.5, r + 0.5), as the peers do.
        TriVertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = TriVertex{q.x[i] - 0.5f, q.y[i] - 0.5f, kUV[i][0], kUV[i][1], q.colour[i]};
        RasterizeStrip(t, v, s.mKind == SCENE_GOURAUD || s.mKind == SCENE_VERTEX_TEXTURE ? 3 : 4);
    }
}

int64_t CoveredPixels(const Scene& s)
{
    Scene aShape = s;
    aShape.mTextured = false;
    aShape.mVertexColours = true;
    aShape.mTint = 0xFFFFFFFF;
    for (Quad& q : aShape.mQuads)
        std::fill(std::begin(q.colour), std::end(q.colour), 0xFFFFFFFF);
    Frame f(kLayouts[0]);
    std::fill(f.mStore.begin(), f.mStore.end(), 0);
    DrawOurs(aShape, f);
    return std::count(f.mStore.begin(), f.mStore.end(), 0xFFFFFFFFu);
}

// Pixels whose channels differ by more than the tolerance; both frames
// started from the same background.
int64_t Disagreement(const Frame& a, const Frame& b, int theTolerance)
{
    int64_t aBad = 0;
    for (int i = 0; i < kWidth * kHeight; ++i)
    {
        uint32_t p = a.Rgb(i), q = b.Rgb(i);
        for (int sh = 0; sh < 24; sh += 8)
            if (std::abs(static_cast<int>((p >> sh) & 0xFF) - static_cast<int>((q >> sh) & 0xFF)) > theTolerance)
            {
                ++aBad;
                break;
            }
    }
    return aBad;
}

// Within 16 per channel (plus a 16-bit step) on all but 3 % of the covered
// pixels: edge pixels, sample points and the peers' own rounding differ, the
// picture must not.
const int kTolerance = 16;
const double kMaxDisagreement = 0.03;

bool CheckAgainstOurs(benchmark::State& state, const Scene& s, const Frame& thePeer, const char* theName)
{
    Frame anOurs(thePeer.mLayout);
    DrawOurs(s, anOurs);
    int64_t aBad = Disagreement(anOurs, thePeer, kTolerance + (thePeer.mLayout.bytes == 2 ? 8 : 0));
    double d = static_cast<double>(aBad) / static_cast<double>(CoveredPixels(s));
    if (d > kMaxDisagreement)
    {
        state.SkipWithError((std::string(theName) + " picture differs from ours on " + std::to_string(d * 100) +
                             "% of the covered pixels")
                                .c_str());
        return false;
    }
    state.counters["disagree%"] = d * 100;
    return true;
}

void Rate(benchmark::State& state, int64_t thePixels)
{
    state.counters["px/s"] = benchmark::Counter(static_cast<double>(thePixels), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Ours(benchmark::State& state, SceneKind theKind, int theLayout)
{
    InitTriangleRoutineTable();
    Scene s = MakeScene(theKind);
    Frame f(kLayouts[theLayout]);
    for (auto _ : state)
    {
        DrawOurs(s, f);
        benchmark::ClobberMemory();
    }
    Rate(state, CoveredPixels(s));
}

void BM_Memset(benchmark::State& state, int theLayout)
{
    Frame f(kLayouts[theLayout]);
    for (auto _ : state)
    {
        std::memset(f.Bits(), 0x5A, static_cast<size_t>(kWidth) * kHeight * kLayouts[theLayout].bytes);
        benchmark::ClobberMemory();
    }
    Rate(state, static_cast<int64_t>(kWidth) * kHeight);
}

// ---- pixman: transformed composite ----

#ifdef QUOBBLE_BENCH_PIXMAN

pixman_format_code_t PixmanFormat(int theFormat)
{
    switch (theFormat)
    {
    case PIXFMT_X8R8G8B8:
        return PIXMAN_x8r8g8b8;
    case PIXFMT_R5G6B5:
        return PIXMAN_r5g6b5;
    case PIXFMT_X1R5G5B5:
        return PIXMAN_x1r5g5b5;
    default:
        return PIXMAN_a8r8g8b8;
    }
}

struct PixmanScene
{
    std::vector<uint32_t> mPremultiplied;
    pixman_image_t* mSource = nullptr;
    pixman_image_t* mDest = nullptr;

    PixmanScene(const Scene& s, Frame& f)
    {
        mPremultiplied.resize(s.mTexels.size());
        for (size_t i = 0; i < s.mTexels.size(); ++i)
        {
            uint32_t t = s.mTexels[i], a = t >> 24;
            uint32_t r = ((t >> 16) & 0xFF) * a / 255, g = ((t >> 8) & 0xFF) * a / 255, b = (t & 0xFF) * a / 255;
            mPremultiplied[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
        mSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.mTexSize, s.mTexSize, mPremultiplied.data(),
                                           s.mTexSize * 4);
        pixman_image_set_filter(mSource, s.mLinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        mDest = pixman_image_create_bits(PixmanFormat(f.mLayout.format), kWidth, kHeight,
                                         static_cast<uint32_t*>(f.Bits()), f.Pitch());
    }
    ~PixmanScene()
    {
        pixman_image_unref(mSource);
        pixman_image_unref(mDest);
    }

    void Draw(const Scene& s)
    {
        for (const Quad& q : s.mQuads)
        {
            // The destination-to-texture map of the quad: invert its edges.
            double ax = (q.x[1] - q.x[0]) / s.mTexSize, ay = (q.y[1] - q.y[0]) / s.mTexSize;
            double bx = (q.x[2] - q.x[0]) / s.mTexSize, by = (q.y[2] - q.y[0]) / s.mTexSize;
            double det = ax * by - bx * ay;
            double i00 = by / det, i01 = -bx / det, i10 = -ay / det, i11 = ax / det;
            pixman_transform_t m;
            m.matrix[0][0] = pixman_double_to_fixed(i00);
            m.matrix[0][1] = pixman_double_to_fixed(i01);
            m.matrix[0][2] = pixman_double_to_fixed(-(i00 * q.x[0] + i01 * q.y[0]));
            m.matrix[1][0] = pixman_double_to_fixed(i10);
            m.matrix[1][1] = pixman_double_to_fixed(i11);
            m.matrix[1][2] = pixman_double_to_fixed(-(i10 * q.x[0] + i11 * q.y[0]));
            m.matrix[2][0] = 0;
            m.matrix[2][1] = 0;
            m.matrix[2][2] = pixman_fixed_1;
            pixman_image_set_transform(mSource, &m);
            float x0 = std::min({q.x[0], q.x[1], q.x[2], q.x[3]}), x1 = std::max({q.x[0], q.x[1], q.x[2], q.x[3]});
            float y0 = std::min({q.y[0], q.y[1], q.y[2], q.y[3]}), y1 = std::max({q.y[0], q.y[1], q.y[2], q.y[3]});
            int dx = std::max(0, static_cast<int>(std::floor(x0))), dy = std::max(0, static_cast<int>(std::floor(y0)));
            int ex = std::min(kWidth, static_cast<int>(std::ceil(x1))), ey = std::min(kHeight, static_cast<int>(std::ceil(y1)));
            pixman_image_composite32(PIXMAN_OP_OVER, mSource, nullptr, mDest, dx, dy, 0, 0, dx, dy, ex - dx, ey - dy);
        }
    }
};

void BM_Pixman(benchmark::State& state, SceneKind theKind, int theLayout)
{
    InitTriangleRoutineTable();
    Scene s = MakeScene(theKind);
    Frame f(kLayouts[theLayout]);
    {
        PixmanScene p(s, f);
        p.Draw(s);
    }
    if (!CheckAgainstOurs(state, s, f, "pixman"))
        return;
    PixmanScene p(s, f);
    for (auto _ : state)
    {
        p.Draw(s);
        benchmark::ClobberMemory();
    }
    Rate(state, CoveredPixels(s));
}

#endif

// ---- SDL2: the software renderer's geometry ----

#ifdef QUOBBLE_BENCH_SDL

Uint32 SdlFormat(int theFormat)
{
    switch (theFormat)
    {
    case PIXFMT_X8R8G8B8:
        return SDL_PIXELFORMAT_RGB888;
    case PIXFMT_R5G6B5:
        return SDL_PIXELFORMAT_RGB565;
    case PIXFMT_X1R5G5B5:
        return SDL_PIXELFORMAT_RGB555;
    default:
        return SDL_PIXELFORMAT_ARGB8888;
    }
}

struct SdlScene
{
    SDL_Surface* mTarget = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;

    SdlScene(const Scene& s, Frame& f)
    {
        mTarget = SDL_CreateRGBSurfaceWithFormatFrom(f.Bits(), kWidth, kHeight, f.mLayout.bytes * 8, f.Pitch(),
                                                     SdlFormat(f.mLayout.format));
        mRenderer = SDL_CreateSoftwareRenderer(mTarget);
        if (s.mTextured)
        {
            SDL_Surface* aPicture = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint32_t*>(s.mTexels.data()), s.mTexSize, s.mTexSize, 32, s.mTexSize * 4,
                SDL_PIXELFORMAT_ARGB8888);
            mTexture = SDL_CreateTextureFromSurface(mRenderer, aPicture);
            SDL_FreeSurface(aPicture);
            SDL_SetTextureBlendMode(mTexture, s.mHasAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(mTexture, s.mLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        const float kUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        bool aSingle = s.mKind == SCENE_GOURAUD || s.mKind == SCENE_VERTEX_TEXTURE;
        for (const Quad& q : s.mQuads)
        {
            int aBase = static_cast<int>(mVertices.size());
            for (int i = 0; i < 4; ++i)
            {
                SDL_Vertex v;
                v.position = SDL_FPoint{q.x[i], q.y[i]};
                // The geometry call tints through its vertex colours.
                uint32_t c = s.mTint != 0xFFFFFFFF ? s.mTint : q.colour[i];
                v.color = SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                                    static_cast<Uint8>(c >> 24)};
                v.tex_coord = SDL_FPoint{kUV[i][0], kUV[i][1]};
                mVertices.push_back(v);
            }
            int aTris[6] = {0, 1, 2, 1, 3, 2};
            for (int k = 0; k < (aSingle ? 3 : 6); ++k)
                mIndices.push_back(aBase + aTris[k]);
        }
    }
    ~SdlScene()
    {
        if (mTexture)
            SDL_DestroyTexture(mTexture);
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mTarget);
    }
    void Draw()
    {
        SDL_RenderGeometry(mRenderer, mTexture, mVertices.data(), static_cast<int>(mVertices.size()),
                           mIndices.data(), static_cast<int>(mIndices.size()));
        SDL_RenderFlush(mRenderer);
    }
};

void BM_Sdl(benchmark::State& state, SceneKind theKind, int theLayout)
{
    InitTriangleRoutineTable();
    Scene s = MakeScene(theKind);
    Frame f(kLayouts[theLayout]);
    {
        SdlScene p(s, f);
        p.Draw();
    }
    if (!CheckAgainstOurs(state, s, f, "SDL"))
        return;
    SdlScene p(s, f);
    for (auto _ : state)
    {
        p.Draw();
        benchmark::ClobberMemory();
    }
    Rate(state, CoveredPixels(s));
}

#endif

const char* kSceneNames[] = {"SpriteOpaque", "SpriteAlpha", "SpriteTinted", "SpriteBilinear",
                             "GouraudTriangle", "VertexColouredTexture", "SmallSprites2000",
                             "LargeTurned",     "LargeShrunkTinted"};

void RegisterAll()
{
    for (int aLayout = 0; aLayout < 4; ++aLayout)
    {
        std::string aFormat = kLayouts[aLayout].name;
        for (int k = SCENE_OPAQUE; k <= SCENE_SMALL_SPRITES; ++k)
        {
            SceneKind aKind = static_cast<SceneKind>(k);
            std::string aName = std::string(kSceneNames[k]) + "/" + aFormat;
            benchmark::RegisterBenchmark(("Ours/" + aName).c_str(), BM_Ours, aKind, aLayout)->Unit(benchmark::kMillisecond);
#ifdef QUOBBLE_BENCH_PIXMAN
            // pixman composites pictures: it has no vertex colours, and a
            // component-alpha mask is not a tint.
            if (aKind != SCENE_GOURAUD && aKind != SCENE_VERTEX_TEXTURE && aKind != SCENE_TINTED)
                benchmark::RegisterBenchmark(("Pixman/" + aName).c_str(), BM_Pixman, aKind, aLayout)
                    ->Unit(benchmark::kMillisecond);
#endif
#ifdef QUOBBLE_BENCH_SDL
            benchmark::RegisterBenchmark(("SDL/" + aName).c_str(), BM_Sdl, aKind, aLayout)->Unit(benchmark::kMillisecond);
#endif
        }
        for (int k = SCENE_LARGE_TURNED; k <= SCENE_LARGE_SHRUNK; ++k)
            benchmark::RegisterBenchmark(("Ours/" + std::string(kSceneNames[k]) + "/" + aFormat).c_str(), BM_Ours,
                                         static_cast<SceneKind>(k), aLayout)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Memset/" + aFormat).c_str(), BM_Memset, aLayout)->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
