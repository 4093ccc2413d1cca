// The window and layout sizes: the windowed share of the desktop in single
// precision, the scales between layout, window and the virtual area.
#include <gtest/gtest.h>

#include "game/shell/GameLayout.h"

TEST(GameLayout, DesktopLayoutSizesAndScales)
{
    struct Case
    {
        int mDesktopW, mDesktopH;
        bool mWindowed;
        int mWindowW, mWindowH;
        float mScreenScaleX, mScreenScaleY;
    } cases[] = {
        {1600, 1200, true, 1119, 839, 0.8333333f, 1.0f},
        {1024, 768, true, 716, 537, 0.5333333f, 0.64f},
        {1600, 1200, false, 1600, 1200, 0.8333333f, 1.0f},
        {1920, 1080, false, 1920, 1080, 1.0f, 0.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mDesktopW << " x " << c.mDesktopH << (c.mWindowed ? " windowed" : ""));
        GameLayout layout = GameLayout::ForDesktop(c.mDesktopW, c.mDesktopH, c.mWindowed);
        EXPECT_TRUE(layout.mDesktopLayout);
        EXPECT_EQ(layout.mWindowWidth, c.mWindowW);
        EXPECT_EQ(layout.mWindowHeight, c.mWindowH);
        EXPECT_NEAR(layout.mScreenScaleX, c.mScreenScaleX, 1e-5);
        EXPECT_NEAR(layout.mScreenScaleY, c.mScreenScaleY, 1e-5);
        EXPECT_FLOAT_EQ(layout.mLayoutToVirtualX, 1920.0f / c.mDesktopW);
        EXPECT_FLOAT_EQ(layout.mLayoutToVirtualY, 1200.0f / c.mDesktopH);
        // The root scales the desktop-sized layout into the window.
        EXPECT_FLOAT_EQ(layout.mWindowScaleX, (float)c.mWindowW / c.mDesktopW);
        EXPECT_FLOAT_EQ(layout.mWindowScaleY, (float)c.mWindowH / c.mDesktopH);
    }
}

TEST(GameLayout, FixedLayoutIsItsOwnWindow)
{
    GameLayout layout = GameLayout::Fixed(800, 600);
    EXPECT_FALSE(layout.mDesktopLayout);
    EXPECT_EQ(layout.mWindowWidth, 800);
    EXPECT_EQ(layout.mWindowHeight, 600);
    EXPECT_FLOAT_EQ(layout.mScreenScaleX, 800.0f / 1920.0f);
    EXPECT_FLOAT_EQ(layout.mScreenScaleY, 0.5f);
    EXPECT_FLOAT_EQ(layout.mLayoutToVirtualX, 2.4f);
    EXPECT_FLOAT_EQ(layout.mLayoutToVirtualY, 2.0f);
    EXPECT_FLOAT_EQ(layout.mWindowScaleX, 1.0f);
}

TEST(GameLayout, WidescreenAboveFourByThree)
{
    EXPECT_TRUE(IsWidescreen(1920, 1080));  // 177
    EXPECT_FALSE(IsWidescreen(1280, 960));  // 133
    EXPECT_FALSE(IsWidescreen(1280, 956));  // 133.89, integer division
    EXPECT_TRUE(IsWidescreen(1280, 955));   // 134
    EXPECT_FALSE(IsWidescreen(800, 0));
}
