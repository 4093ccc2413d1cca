// A frame of the kind the game draws, into the 1280 x 800 frame picture of
// a display on the DirectDraw stand-in (32-bit and 16-bit desktops): an
// opaque backdrop, 200 alpha sprites, 50 additive particles, 40 rotated
// sprites and a line of tinted glyphs. The peer draws the same frame with
// pixman into a buffer of the same layout. One thread; time per frame.

#include <benchmark/benchmark.h>

#include <windows.h>
#include <ddraw.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "ddraw/DDrawHost.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"

#ifdef QUOBBLE_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace
{
using namespace Vesk;

const int kWidth = 1280;
const int kHeight = 800;
const int kSprites = 200;
const int kParticles = 50;
const int kRotated = 40;
const int kGlyphs = 60;

// Deterministic placement shared by both engines.
struct Placement
{
    int mX, mY;
    double mAngle;
};

std::vector<Placement> Place(int theCount, int theSize, uint32_t theSeed)
{
    std::vector<Placement> aPlaces;
    uint32_t s = theSeed;
    auto Next = [&s]() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    };
    for (int i = 0; i < theCount; ++i)
        aPlaces.push_back({static_cast<int>(Next() % (kWidth - theSize)), static_cast<int>(Next() % (kHeight - theSize)),
                           (Next() % 6283) / 1000.0});
    return aPlaces;
}

// The pictures, as straight 0xAARRGGBB pixels.
struct Art
{
    std::vector<uint32_t> mBackdrop, mSprite, mParticle, mGlyph;
    Art()
    {
        mBackdrop.resize(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                mBackdrop[static_cast<size_t>(y) * kWidth + x] =
                    0xFF000000u | ((x * 255 / kWidth) << 16) | ((y * 255 / kHeight) << 8) | 0x60;
        // a ball with a soft edge and a transparent corner area
        mSprite.resize(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                double d = std::hypot(x - 31.5, y - 31.5) / 32.0;
                uint32_t a = d >= 1.0 ? 0 : (d < 0.8 ? 255 : static_cast<uint32_t>((1.0 - d) / 0.2 * 255));
                mSprite[y * 64 + x] = (a << 24) | 0x00E08030u | ((x * 4) & 0xFF);
            }
        // a glow that fades to black
        mParticle.resize(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
                uint32_t v = d >= 1.0 ? 0 : static_cast<uint32_t>((1.0 - d) * 200);
                mParticle[y * 32 + x] = 0xFF000000u | (v << 16) | ((v * 3 / 4) << 8) | (v / 4);
            }
        // a blocky glyph with antialiased edges
        mGlyph.resize(16 * 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x)
            {
                bool anInk = (x >= 3 && x <= 5) || (y >= 2 && y <= 4) || (y >= 15 && y <= 17);
                bool anEdge = x == 2 || x == 6 || y == 1 || y == 5;
                uint32_t a = anInk ? 255 : (anEdge ? 96 : 0);
                mGlyph[y * 16 + x] = (a << 24) | 0x00FFFFFFu;
            }
    }
};

const Art& TheArt()
{
    static Art anArt;
    return anArt;
}

class SurfaceScene
{
public:
    explicit SurfaceScene(DDrawHost::DesktopFormat theFormat)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        DDrawHost::Reset();
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = theFormat;
        DDrawHost::Configure(aSettings);
        mModule = LoadLibraryA("ddraw.dll");
        WNDCLASSA aClass = {};
        aClass.lpfnWndProc = DefWindowProcA;
        aClass.lpszClassName = "FrameBenchWindow";
        RegisterClassA(&aClass);
        mWindow = CreateWindowExA(0, "FrameBenchWindow", "", 0, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                                  nullptr);
        mDisplay = std::make_unique<DDInterface>(nullptr);
        mDisplay->mOptions.mWidth = kWidth;
        mDisplay->mOptions.mHeight = kHeight;
        mDisplay->mOptions.mDesktopWidth = 1920;
        mDisplay->mOptions.mDesktopHeight = 1200;
        mReady = mDisplay->Initialise(mWindow, true) == RESULT_OK;
        const Art& a = TheArt();
        mBackdrop = Make(a.mBackdrop, kWidth);
        mSprite = Make(a.mSprite, 64);
        mParticle = Make(a.mParticle, 32);
        mGlyph = Make(a.mGlyph, 16);
        mSprites = Place(kSprites, 64, 1);
        mParticles = Place(kParticles, 32, 2);
        mRotated = Place(kRotated, 96, 3);
    }

    ~SurfaceScene()
    {
        mBackdrop.reset();
        mSprite.reset();
        mParticle.reset();
        mGlyph.reset();
        mDisplay.reset();
        DestroyWindow(mWindow);
        FreeLibrary(mModule);
    }

    bool Ready() const { return mReady; }

    void Draw()
    {
        DDImage* f = mDisplay->GetFrameImage();
        Rect aClip(0, 0, kWidth, kHeight);
        f->DrawImageAt(mBackdrop.get(), 0, 0, Rect(0, 0, kWidth, kHeight), gWhiteColor, DRAW_MODE_NORMAL);
        for (const Placement& p : mSprites)
            f->DrawImageAt(mSprite.get(), p.mX, p.mY, Rect(0, 0, 64, 64), gWhiteColor, DRAW_MODE_NORMAL);
        for (const Placement& p : mParticles)
            f->DrawImageAt(mParticle.get(), p.mX, p.mY, Rect(0, 0, 32, 32), gWhiteColor, DRAW_MODE_ADDITIVE);
        for (const Placement& p : mRotated)
            f->DrawImageRotated(mSprite.get(), static_cast<float>(p.mX + 16), static_cast<float>(p.mY + 16),
                                Rect(0, 0, 64, 64), aClip, gWhiteColor, DRAW_MODE_NORMAL, p.mAngle, 32, 32);
        for (int i = 0; i < kGlyphs; ++i)
            f->DrawImageAt(mGlyph.get(), 40 + i * 18, 60, Rect(0, 0, 16, 20), Color(255, 230, 120, 220),
                           DRAW_MODE_NORMAL);
    }

private:
    // The backdrop is drawn by its native copy: the stand-in's Blt is a
    // byte loop, which would time the stand-in rather than this code.
    std::unique_ptr<DDImage> Make(const std::vector<uint32_t>& thePixels, int theWidth)
    {
        auto anImage = std::make_unique<DDImage>(mDisplay.get());
        anImage->SetPixels(thePixels.data(), theWidth, static_cast<int>(thePixels.size()) / theWidth, true);
        return anImage;
    }

    HMODULE mModule = nullptr;
    HWND mWindow = nullptr;
    std::unique_ptr<DDInterface> mDisplay;
    bool mReady = false;
    std::unique_ptr<DDImage> mBackdrop, mSprite, mParticle, mGlyph;
    std::vector<Placement> mSprites, mParticles, mRotated;
};

void SurfaceFrame(benchmark::State& theState, DDrawHost::DesktopFormat theFormat)
{
    SurfaceScene aScene(theFormat);
    if (!aScene.Ready())
    {
        theState.SkipWithError("the display did not start");
        return;
    }
    aScene.Draw(); // the derived source forms are built once, as in a game
    for (auto _ : theState)
        aScene.Draw();
}

#ifdef QUOBBLE_BENCH_PIXMAN
// pixman wants premultiplied pixels.
std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& thePixels)
{
    std::vector<uint32_t> aResult(thePixels.size());
    for (size_t i = 0; i < thePixels.size(); ++i)
    {
        uint32_t p = thePixels[i], a = p >> 24;
        uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        aResult[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return aResult;
}

struct PixmanPicture
{
    std::vector<uint32_t> mPixels;
    pixman_image_t* mImage = nullptr;
    PixmanPicture(const std::vector<uint32_t>& thePixels, int theWidth, pixman_format_code_t theFormat)
        : mPixels(Premultiplied(thePixels))
    {
        int aHeight = static_cast<int>(thePixels.size()) / theWidth;
        mImage = pixman_image_create_bits(theFormat, theWidth, aHeight, mPixels.data(), theWidth * 4);
    }
    ~PixmanPicture() { pixman_image_unref(mImage); }
};

void PixmanFrame(benchmark::State& theState, bool sixteenBits)
{
    const Art& a = TheArt();
    pixman_format_code_t aFormat = sixteenBits ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
    int aPitch = sixteenBits ? ((kWidth * 2 + 7) & ~7) + 16 : kWidth * 4 + 16;
    std::vector<uint32_t> aFrame(static_cast<size_t>(aPitch / 4) * kHeight);
    pixman_image_t* aDest = pixman_image_create_bits(aFormat, kWidth, kHeight, aFrame.data(), aPitch);
    PixmanPicture aBackdrop(a.mBackdrop, kWidth, PIXMAN_x8r8g8b8);
    PixmanPicture aSprite(a.mSprite, 64, PIXMAN_a8r8g8b8);
    PixmanPicture aParticle(a.mParticle, 32, PIXMAN_x8r8g8b8);
    PixmanPicture aGlyph(a.mGlyph, 16, PIXMAN_a8r8g8b8);
    pixman_color_t aTintColour = {0xFFFF, 0xE6E6, 0x7878, 0xDCDC};
    pixman_image_t* aTint = pixman_image_create_solid_fill(&aTintColour);
    std::vector<Placement> aSprites = Place(kSprites, 64, 1), aParticles = Place(kParticles, 32, 2),
                           aRotated = Place(kRotated, 96, 3);
    pixman_image_set_filter(aSprite.mImage, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : theState)
    {
        pixman_image_composite32(PIXMAN_OP_SRC, aBackdrop.mImage, nullptr, aDest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        for (const Placement& p : aSprites)
            pixman_image_composite32(PIXMAN_OP_OVER, aSprite.mImage, nullptr, aDest, 0, 0, 0, 0, p.mX, p.mY, 64, 64);
        for (const Placement& p : aParticles)
            pixman_image_composite32(PIXMAN_OP_ADD, aParticle.mImage, nullptr, aDest, 0, 0, 0, 0, p.mX, p.mY, 32, 32);
        for (const Placement& p : aRotated)
        {
            // destination to source: turn back about the sprite's centre
            double c = std::cos(p.mAngle), s = std::sin(p.mAngle);
            pixman_transform_t t;
            pixman_transform_init_identity(&t);
            pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-48), pixman_double_to_fixed(-48));
            pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(c), pixman_double_to_fixed(-s));
            pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(32), pixman_double_to_fixed(32));
            pixman_image_set_transform(aSprite.mImage, &t);
            pixman_image_composite32(PIXMAN_OP_OVER, aSprite.mImage, nullptr, aDest, 0, 0, 0, 0, p.mX, p.mY, 96, 96);
            pixman_image_set_transform(aSprite.mImage, nullptr);
        }
        for (int i = 0; i < kGlyphs; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, aGlyph.mImage, aTint, aDest, 0, 0, 0, 0, 40 + i * 18, 60, 16, 20);
        benchmark::DoNotOptimize(aFrame.data());
    }
    pixman_image_unref(aTint);
    pixman_image_unref(aDest);
}
#endif
}

BENCHMARK_CAPTURE(SurfaceFrame, surface32, DDrawHost::DESKTOP_32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SurfaceFrame, surface565, DDrawHost::DESKTOP_16_565)->Unit(benchmark::kMillisecond);
#ifdef QUOBBLE_BENCH_PIXMAN
BENCHMARK_CAPTURE(PixmanFrame, pixman32, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PixmanFrame, pixman565, true)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
