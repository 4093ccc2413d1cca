#include <gtest/gtest.h>

#include <windows.h>

#include "framework/app/VeskAppBase.h"
#include "framework/widgets/WidgetManager.h"

using namespace Vesk;

TEST(DebugKeys, KeysThatAreUsedUpAndKeysThatGoOn)
{
    setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
    VeskAppBase app;
    struct
    {
        int mKey;
        bool mShift;
        bool mUsedUp;
    } cases[] = {
        {VK_F3, false, false}, {VK_F2, false, false}, {'R', false, false}, {VK_F8, false, true},
        {VK_F10, false, true}, {VK_F10, true, true},  {'Q', false, false},
    };
    for (const auto& each : cases)
    {
        app.mWidgetManager->mKeyDown[VK_SHIFT] = each.mShift;
        EXPECT_EQ(app.OnDebugKey(each.mKey), each.mUsedUp) << each.mKey;
    }
    app.mWidgetManager->mKeyDown[VK_SHIFT] = false;
    unsetenv("QUOBBLE_MESSAGE_BOXES");
}

TEST(DebugKeys, AltRWithNothingToReloadWarnsAndForgetsHeldKeys)
{
    setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
    VeskAppBase app;
    app.mWidgetManager->mKeyDown[VK_MENU] = true;
    app.mWidgetManager->mKeyDown['A'] = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.OnDebugKey('R'));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("MODVAL WARNING!: WARNING: No file changes detected."),
              std::string::npos);
    EXPECT_FALSE(app.mWidgetManager->mKeyDown[VK_MENU]);
    EXPECT_FALSE(app.mWidgetManager->mKeyDown['A']);
    unsetenv("QUOBBLE_MESSAGE_BOXES");
}

TEST(DebugKeys, SlowMotionAndSingleStepping)
{
    VeskAppBase app;
    app.mWidgetManager->mKeyDown[VK_CONTROL] = true;
    app.mUpdateMultiplier = 1.5;
    app.OnDebugKey(VK_F10);
    EXPECT_EQ(app.mUpdateMultiplier, 0.25);
    app.OnDebugKey(VK_F10);
    EXPECT_EQ(app.mUpdateMultiplier, 1.0);
    app.mWidgetManager->mKeyDown[VK_CONTROL] = false;

    app.OnDebugKey(VK_F10);
    EXPECT_EQ(app.mStepMode, 1);
    app.mWidgetManager->mKeyDown[VK_SHIFT] = true;
    app.OnDebugKey(VK_F10);
    EXPECT_EQ(app.mStepMode, 0);
    app.mWidgetManager->mKeyDown[VK_SHIFT] = false;
}

TEST(DebugKeys, OverlaySwitches)
{
    VeskAppBase app;
    // Hidden: Shift+F3 shows it and switches to the mouse position at once.
    app.mWidgetManager->mKeyDown[VK_SHIFT] = true;
    app.OnDebugKey(VK_F3);
    EXPECT_TRUE(app.mShowStatsOverlay);
    EXPECT_EQ(app.mStatsOverlayKind, 1);
    EXPECT_TRUE(gFpsRestart);
    app.OnDebugKey(VK_F3);
    EXPECT_EQ(app.mStatsOverlayKind, 0);
    app.mWidgetManager->mKeyDown[VK_SHIFT] = false;
    app.OnDebugKey(VK_F3);
    EXPECT_FALSE(app.mShowStatsOverlay);
    EXPECT_EQ(app.mStatsOverlayKind, 0);
}

TEST(DebugKeys, AltCharactersSwallowed)
{
    VeskAppBase app;
    for (int c : {13, (int)'r', (int)'R'})
        EXPECT_TRUE(app.SwallowsAltKey(c)) << c;
    for (int c : {(int)'x', 10, (int)'E'})
        EXPECT_FALSE(app.SwallowsAltKey(c)) << c;
}

TEST(DebugKeys, VideoStatsWithoutADisplay)
{
    VeskAppBase app;
    std::string text = app.VideoStatsText();
    EXPECT_NE(text.find("3D-Mode is Off (3D is "), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\r\nNum Images: 0\r\nNum Sounds: 0\r\nVideo Memory: 0/0 KB\r\nTexture Memory: 0 KB\r\n"
                        "A8R8G8B8: 0 - 0 KB\r\nA4R4G4B4: 0 - 0 KB\r\nR5G6B5: 0 - 0 KB\r\nPalette8: 0 - 0 KB\r\n"),
              std::string::npos)
        << text;
}
