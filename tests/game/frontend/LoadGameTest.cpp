// The loading screen: its progress clamp, no step before it has faded in
// nor in the update of the last change (counted in updates, so a playback
// that draws no frame steps alike), the bars it draws, and its closing
// after which it stays as the background fill, told by its draw state.
#include "tests/game/frontend/ScreenFixture.h"

#include "game/frontend/LoadGame.h"

namespace
{
const uint32_t kFirstBarColour = 0xFFE19600; // (225, 150, 0)

class LoadGameTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mScreen = new LoadGame();
    }
    void TearDown() override
    {
        delete mScreen;
        ScreenFixture::TearDown();
    }
    LoadGame* mScreen = nullptr;
};
} // namespace

TEST_F(LoadGameTest, ProgressIsClampedToAWholeBar)
{
    struct Case
    {
        int mPercent;
        float mProgress;
    } cases[] = {{110, 1.0f}, {-5, 0.0f}, {50, 0.5f}, {100, 1.0f}, {0, 0.0f}};
    for (const Case& c : cases)
    {
        mScreen->SetProgress(c.mPercent);
        EXPECT_FLOAT_EQ(mScreen->mLoadProgress, c.mProgress) << c.mPercent;
    }
}

TEST_F(LoadGameTest, NoStepBeforeTheFadeInNorInTheUpdateOfTheLastChange)
{
    auto update = [this] {
        ++mApp->mUpdateCount;
        Tick();
    };
    for (int frame = 0; frame < 35; ++frame)
    {
        EXPECT_FALSE(mScreen->IsReadyForStep()) << "frame " << frame;
        update();
    }
    update();
    EXPECT_EQ(mScreen->mLoadState, LOADSCREEN_SHOWN);
    EXPECT_TRUE(mScreen->IsReadyForStep());
    mScreen->SetProgress(30);
    EXPECT_FALSE(mScreen->IsReadyForStep());
    // A frame drawn in the same update does not make it ready; the next
    // update does, drawn or not.
    Tick();
    EXPECT_FALSE(mScreen->IsReadyForStep());
    ++mApp->mUpdateCount;
    EXPECT_TRUE(mScreen->IsReadyForStep());
}

// A step waits for the frame showing its progress, so every progress, even
// the same value again, must change what the frame compare sees.
TEST_F(LoadGameTest, EveryProgressAsksForAFrame)
{
    uint64_t aStates[4];
    aStates[3] = mScreen->DrawExtraState();
    mScreen->SetProgress(100);
    aStates[0] = mScreen->DrawExtraState();
    mScreen->SetProgress(100);
    aStates[1] = mScreen->DrawExtraState();
    aStates[2] = mScreen->DrawExtraState();
    EXPECT_NE(aStates[0], aStates[1]);
    EXPECT_EQ(aStates[1], aStates[2]);
    // Closed, it no longer draws its picture.
    mScreen->mLoadState = LOADSCREEN_CLOSED;
    EXPECT_NE(mScreen->DrawExtraState(), aStates[2]);
    EXPECT_NE(aStates[3], aStates[0]);
}

TEST_F(LoadGameTest, BarsGrowWithTheProgressUnderThePicture)
{
    for (int frame = 0; frame < 40; ++frame)
        Tick();
    // A point a fifth of the way along the first bar.
    float x = -722 + 0.2f * 1415;
    mScreen->SetProgress(10);
    Tick();
    EXPECT_NE(PixelAtVirtual(x, 200), kFirstBarColour);
    mScreen->SetProgress(110);
    Tick();
    EXPECT_EQ(PixelAtVirtual(x, 200), kFirstBarColour);
    EXPECT_EQ(PixelAtVirtual(690, 360), kFirstBarColour) << "a full bar reaches its end";
}

TEST_F(LoadGameTest, ClosedScreenStaysAsTheBackground)
{
    for (int frame = 0; frame < 40; ++frame)
        Tick();
    mScreen->Close();
    for (int frame = 0; frame < 30; ++frame)
    {
        Tick();
        EXPECT_NE(mScreen->mLoadState, LOADSCREEN_CLOSED) << "frame " << frame;
    }
    Tick();
    EXPECT_EQ(mScreen->mLoadState, LOADSCREEN_CLOSED);
    for (int frame = 0; frame < 100; ++frame)
        Tick();
    EXPECT_TRUE(mScreen->IsActive()) << "never deleted, still in the scene";
    EXPECT_FLOAT_EQ(mScreen->mParams[PARAM_ALPHA], 0) << "its picture is gone";
    // Its fill (20, 30, 18) covers the window, within the drawing's rounding.
    for (uint32_t pixel : {PixelAtVirtual(0, 0), PixelAtVirtual(-950, -590)})
    {
        EXPECT_NEAR((int)(pixel >> 16 & 0xFF), 20, 1);
        EXPECT_NEAR((int)(pixel >> 8 & 0xFF), 30, 1);
        EXPECT_NEAR((int)(pixel & 0xFF), 18, 1);
    }
}

// The closed screen lies under every later screen, first in the draw list:
// unless its frame is told by its draw state, no layer of the unchanged
// objects above it can be kept.
TEST_F(LoadGameTest, ClosedScreenCanStandInALayer)
{
    for (int frame = 0; frame < 40; ++frame)
        Tick();
    ObjDrawState shown, closed, later;
    mScreen->GetDrawState(shown);
    mScreen->Close();
    for (int frame = 0; frame < 31; ++frame)
        Tick();
    ASSERT_EQ(mScreen->mLoadState, LOADSCREEN_CLOSED);
    mScreen->GetDrawState(closed);
    for (int frame = 0; frame < 100; ++frame)
        Tick();
    mScreen->GetDrawState(later);
    EXPECT_TRUE(mScreen->DrawShowsOnlyItsState());
    EXPECT_TRUE(shown != closed);
    EXPECT_TRUE(closed == later);
}
