#include "DisplayFixture.h"

#include "framework/display/DDImage.h"

using namespace Vesk;
using DisplayTest::DisplayFixture;

TEST_F(DisplayFixture, WindowedSetUpGivesA32BitLayoutAndTheFrameImage)
{
    DDInterface& aDisplay = MakeDisplay();
    ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
    EXPECT_TRUE(aDisplay.mInitialized);
    EXPECT_EQ(aDisplay.mBitsPerPixel, 32);
    EXPECT_EQ(aDisplay.mRedShift, 16);
    EXPECT_EQ(aDisplay.mRedWidth, 8);
    ASSERT_NE(aDisplay.GetFrameImage(), nullptr);
    EXPECT_EQ(aDisplay.GetFrameImage()->mWidth, 640);
    EXPECT_EQ(aDisplay.GetFrameImage()->mHeight, 480);
    EXPECT_EQ(aDisplay.mPresentationRect, Rect(0, 0, 640, 480));
    EXPECT_EQ(aDisplay.mInitCount, 1);
    EXPECT_TRUE(gDisplayRGBOrder);
}
