// Shared by the tests that draw scenes into a real display's frame: the
// display (software or through its 3D device, at a given depth) on a small
// window, patterned pictures, and a drawing of its own that fills a bar.
#pragma once

#include "tests/framework/display/DisplayFixture.h"
#include "tests/game/shell/SceneFixture.h"

#include <memory>

#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Graphics.h"

namespace ShellTests
{

const int kFrameWidth = 320, kFrameHeight = 240;

// Like the score board: its strip over a bar it fills itself, as far as its
// share; it tells the bar's box.
class BarPanel : public ObjBase
{
public:
    Vesk::Rect mBar;
    float mShare = 0.5f;
    Vesk::Color mShareColour = Vesk::Color(245, 230, 16, 255);
    bool mTellsBox = true;
    bool mReadsStrip = true;

    void Draw(Vesk::Graphics* g) override
    {
        g->SetColor(Vesk::Color(40, 40, 0, 255));
        g->FillRectangle(mBar.mX, mBar.mY, mBar.mWidth, mBar.mHeight);
        g->SetColor(mShareColour);
        g->FillRectangle(mBar.mX, mBar.mY, (int)((float)mBar.mWidth * mShare), mBar.mHeight);
        if (mReadsStrip)
            ObjBase::Draw(g);
    }
    bool DrawReadsItsStrip() const override { return mReadsStrip; }
    uint64_t DrawExtraState() const override
    {
        uint64_t state = FoldDrawState(FoldDrawState(0, mShare), (uint64_t)mShareColour.ToInt());
        for (int value : {mBar.mX, mBar.mY, mBar.mWidth, mBar.mHeight})
            state = FoldDrawState(state, (uint64_t)value);
        return state;
    }
    bool DrawExtraBox(float theBox[4]) const override
    {
        AddFillToDrawBox(theBox, mBar.mX, mBar.mY, mBar.mWidth, mBar.mHeight);
        return mTellsBox;
    }
};

class FrameTest : public SceneTest
{
public:
    // A display of kFrameWidth x kFrameHeight at theDepth bits, drawing
    // through its 3D device when the3D.
    void OpenDisplay(int theDepth, bool the3D)
    {
        DDrawHost::Reset();
        mModule = LoadLibraryA("ddraw.dll");
        ASSERT_NE(mModule, nullptr);
        mWindow = DisplayTest::MakeWindow(100, 50, kFrameWidth, kFrameHeight);
        ASSERT_NE(mWindow, nullptr);
        mDisplay = std::make_unique<Vesk::DDInterface>(nullptr);
        mDisplay->mOptions.mWidth = kFrameWidth;
        mDisplay->mOptions.mHeight = kFrameHeight;
        mDisplay->mOptions.mColorDepth = theDepth;
        mDisplay->mOptions.mDesktopWidth = 1280;
        mDisplay->mOptions.mDesktopHeight = 1024;
        mDisplay->mIs3D = the3D;
        ASSERT_EQ(mDisplay->Initialise(mWindow, true), Vesk::RESULT_OK) << mDisplay->mErrorText;
        ASSERT_EQ(mDisplay->mIs3D && mDisplay->mD3DInterface != nullptr, the3D) << mDisplay->mErrorText;
        mApp->mDisplay = mDisplay.get();
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        gSceneRoot = nullptr;
        mApp->mDisplay = nullptr;
        mDisplay.reset();
        DestroyWindow(mWindow);
        FreeLibrary(mModule);
        DDrawHost::Reset();
    }

    // A picture whose every texel differs from its neighbours, so a picture
    // drawn even slightly otherwise shows it; its alpha is theAlpha.
    static Vesk::DDImage* PatternPicture(int theWidth, int theHeight, uint32_t theAlpha = 0x90000000u)
    {
        std::vector<uint32_t> pixels((size_t)theWidth * theHeight);
        for (int y = 0; y < theHeight; ++y)
            for (int x = 0; x < theWidth; ++x)
                pixels[(size_t)y * theWidth + x] = theAlpha + (uint32_t)((x * 37 + y * 11) % 256) * 0x10000u +
                                                   (uint32_t)((x * 7 + y * 53) % 256) * 0x100u +
                                                   (uint32_t)((x ^ y) & 0xFF);
        Vesk::DDImage* picture = new Vesk::DDImage();
        picture->SetPixels(pixels.data(), theWidth, theHeight, true);
        return picture;
    }
    Anim* PatternStrip(int theWidth, int theHeight)
    {
        Anim* strip = new Anim();
        strip->Build(PatternPicture(theWidth, theHeight), 0, 1, 1, 0, 0, 1);
        mStrips.push_back(strip);
        return strip;
    }

    HMODULE mModule = nullptr;
    HWND mWindow = nullptr;
    std::unique_ptr<Vesk::DDInterface> mDisplay;
};

} // namespace ShellTests
