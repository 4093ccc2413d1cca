// The software 3D device drawing what the main menu and a level draw most:
// a smooth picture turned and added, one stretched wide and blended, and
// small ones placed 1:1 on whole pixels; each beside the software
// picture's own routine drawing the same into a 1280 x 800 picture.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

using namespace Vesk;

namespace
{
const int kWidth = 1280;
const int kHeight = 800;

class BenchApp : public VeskAppBase
{
public:
    void ShowError(const std::string&) override {}
};

struct Screen
{
    std::unique_ptr<BenchApp> mApp;
    DDInterface* mDisplay = nullptr;
    HWND mWindow = nullptr;
    std::unique_ptr<MemoryImage> mTurned, mWide, mSprite, mSoftware;

    Screen()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        LoadLibraryA("ddraw.dll");
        mApp = std::make_unique<BenchApp>();
        WNDCLASSA aClass = {};
        aClass.lpfnWndProc = DefWindowProcA;
        aClass.lpszClassName = "DeviceBench";
        RegisterClassA(&aClass);
        mWindow = CreateWindowExA(0, "DeviceBench", "", 0, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr,
                                  nullptr);
        mDisplay = new DDInterface(nullptr);
        mApp->mDisplay = mDisplay;
        mDisplay->mOptions.mWidth = kWidth;
        mDisplay->mOptions.mHeight = kHeight;
        mDisplay->mOptions.mColorDepth = 32;
        mDisplay->mOptions.mDesktopWidth = kWidth;
        mDisplay->mOptions.mDesktopHeight = kHeight;
        mDisplay->mIs3D = true;
        mDisplay->Initialise(mWindow, true);
        mTurned = Picture(667, 667, true);
        mWide = Picture(1281, 267, false);
        mSprite = Picture(48, 40, false);
        mSoftware = std::make_unique<MemoryImage>(mApp.get());
        mSoftware->CreateEmpty(kWidth, kHeight);
    }

    std::unique_ptr<MemoryImage> Picture(int theWidth, int theHeight, bool glow)
    {
        auto aImage = std::make_unique<MemoryImage>(mApp.get());
        std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth) * theHeight);
        std::mt19937 aRandom(3);
        for (uint32_t& p : aPixels)
            p = (glow ? aRandom() & 0xFF : aRandom() % 2 ? 0xFFu : aRandom() & 0xFF) << 24 | (aRandom() & 0xFFFFFF);
        aImage->SetPixels(aPixels.data(), theWidth, theHeight, true);
        return aImage;
    }

    D3DInterface& Device() { return *mDisplay->mD3DInterface; }
};

Screen& TheScreen()
{
    static Screen sScreen;
    return sScreen;
}

void Finish(benchmark::State& theState, D3DInterface& theDevice, int64_t thePixels)
{
    theDevice.FinishScene();
    theState.SetItemsProcessed(static_cast<int64_t>(theState.iterations()) * thePixels);
}

// Smooth, turned and added: the menu's rays.
void BM_DeviceTurnedAdditive(benchmark::State& theState)
{
    Screen& s = TheScreen();
    D3DInterface& r = s.Device();
    Rect aSource(0, 0, 667, 667);
    for (auto _ : theState)
        r.DrawImageRotated(s.mTurned.get(), 300, 60, Rect(0, 0, kWidth, kHeight), Color(255, 255, 255, 200),
                           DRAW_MODE_ADDITIVE, 333, 333, aSource, 0.4);
    Finish(theState, r, 667 * 667);
}
BENCHMARK(BM_DeviceTurnedAdditive)->Unit(benchmark::kMillisecond);

void BM_SoftwareTurnedAdditive(benchmark::State& theState)
{
    Screen& s = TheScreen();
    for (auto _ : theState)
        s.mSoftware->DrawImageRotated(s.mTurned.get(), 300, 60, Rect(0, 0, 667, 667), Rect(0, 0, kWidth, kHeight),
                                      Color(255, 255, 255, 200), DRAW_MODE_ADDITIVE, 0.4, 333, 333);
    theState.SetItemsProcessed(static_cast<int64_t>(theState.iterations()) * 667 * 667);
}
BENCHMARK(BM_SoftwareTurnedAdditive)->Unit(benchmark::kMillisecond);

// Smooth and stretched wide, blended: the menu's other rays.
void BM_DeviceStretchedOver(benchmark::State& theState)
{
    Screen& s = TheScreen();
    D3DInterface& r = s.Device();
    for (auto _ : theState)
        r.DrawImageStretched(Rect(-3000, 200, 1281 * 6, 267 * 2), Rect(0, 0, 1281, 267), s.mWide.get(),
                             Rect(0, 0, kWidth, kHeight), Color(255, 255, 255), DRAW_MODE_NORMAL, false, false);
    Finish(theState, r, int64_t(kWidth) * 267 * 2);
}
BENCHMARK(BM_DeviceStretchedOver)->Unit(benchmark::kMillisecond);

void BM_SoftwareStretchedOver(benchmark::State& theState)
{
    Screen& s = TheScreen();
    for (auto _ : theState)
        s.mSoftware->DrawImageStretched(s.mWide.get(), Rect(-3000, 200, 1281 * 6, 267 * 2), Rect(0, 0, 1281, 267),
                                        Rect(0, 0, kWidth, kHeight), Color(255, 255, 255), DRAW_MODE_NORMAL, false);
    theState.SetItemsProcessed(static_cast<int64_t>(theState.iterations()) * kWidth * 267 * 2);
}
BENCHMARK(BM_SoftwareStretchedOver)->Unit(benchmark::kMillisecond);

// Small pictures placed 1:1 on whole pixels, smooth: a level's bugs.
void BM_DeviceSpritesOnWholePixels(benchmark::State& theState)
{
    Screen& s = TheScreen();
    D3DInterface& r = s.Device();
    Rect aSource(0, 0, 48, 40);
    for (auto _ : theState)
        for (int i = 0; i < 200; ++i)
            r.DrawImage(s.mSprite.get(), static_cast<float>(i * 37 % 1200), static_cast<float>(i * 53 % 740),
                        aSource, Color(255, 255, 255), DRAW_MODE_NORMAL, true);
    Finish(theState, r, 200 * 48 * 40);
}
BENCHMARK(BM_DeviceSpritesOnWholePixels)->Unit(benchmark::kMillisecond);

void BM_SoftwareSpritesOnWholePixels(benchmark::State& theState)
{
    Screen& s = TheScreen();
    for (auto _ : theState)
        for (int i = 0; i < 200; ++i)
            s.mSoftware->DrawImageAt(s.mSprite.get(), i * 37 % 1200, i * 53 % 740, Rect(0, 0, 48, 40),
                                     Color(255, 255, 255), DRAW_MODE_NORMAL);
    theState.SetItemsProcessed(static_cast<int64_t>(theState.iterations()) * 200 * 48 * 40);
}
BENCHMARK(BM_SoftwareSpritesOnWholePixels)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
