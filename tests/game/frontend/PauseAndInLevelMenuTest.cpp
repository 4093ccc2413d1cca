// The in-level menu's cool-downs and pause layer, and the pause window: it
// opens only with no window up, a click in its opening frames does not
// resume, and input stays blocked for 45 frames after a resume.
#include "tests/game/frontend/FrontEndFixture.h"

#include "game/frontend/AskWin.h"
#include "game/frontend/InGameMenu.h"
#include "game/frontend/Options.h"
#include "game/frontend/PauseWin.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/shell/GameWidget.h"

namespace
{
class PauseAndMenus : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        gPauseWindow = nullptr;
        gPauseInForce = false;
        gPausingEnabled = true;
    }
    void TearDown() override
    {
        SetCurrentLevel(nullptr);
        gPausingEnabled = false;
        gPauseWindow = nullptr;
        gPauseInForce = false;
        FrontEndFixture::TearDown();
    }
    // Frames until the menu reports something (at most theLimit).
    int FramesToResult(InGameMenu* theMenu, int theLimit = 300)
    {
        int frames = 0;
        while (theMenu->GetResult() == IN_GAME_MENU_NONE && frames < theLimit)
            Tick(), ++frames;
        return frames;
    }
};
} // namespace

TEST_F(PauseAndMenus, InLevelMenuCoolDowns)
{
    LevelObj* level = new LevelObj();
    level->Deactivate(level);
    SetCurrentLevel(level);
    CreateProfile(-1, "Kiki");

    InGameMenu* menu = new InGameMenu();
    EXPECT_EQ(gPauseLevel, 2) << "the level freezes below layer 2";
    Tick();
    ClickOn(menu->mButtons[0]); // frame 2
    EXPECT_EQ(menu->GetResult(), IN_GAME_MENU_NONE) << "nothing during the first 50 frames";
    EXPECT_EQ(2 + FramesToResult(menu), 50);
    EXPECT_EQ(menu->GetResult(), IN_GAME_MENU_RESUME) << "the early click was remembered";
    ClickOn(menu->mButtons[2]);
    EXPECT_EQ(menu->mExitQuestion, nullptr) << "a result is chosen once";
    delete menu;
    EXPECT_EQ(gPauseLevel, 0);
    EXPECT_EQ(gCurrentPlayer->mShotLock, 50);

    // Options: nothing reported while it is open; 100 frames after it closed
    // the menu answers again.
    menu = new InGameMenu();
    Tick(50);
    ClickOn(menu->mButtons[1]);
    ASSERT_NE(menu->mOptions, nullptr);
    EXPECT_EQ(menu->GetResult(), IN_GAME_MENU_OPTIONS);
    Tick(30);
    ClickOn(menu->mOptions->mOkButton == nullptr ? menu->mOptions : menu->mOptions->mCancelButton);
    Tick(12);
    EXPECT_EQ(menu->mOptions, nullptr);
    EXPECT_EQ(menu->mCooldown, 100);
    ClickOn(menu->mButtons[0]);
    int again = 1 + FramesToResult(menu);
    EXPECT_GE(again, 99);
    EXPECT_LE(again, 100);

    // Exit: reported 25 frames after the confirmed question has closed.
    delete menu;
    menu = new InGameMenu();
    Tick(50);
    ClickOn(menu->mButtons[2]);
    ASSERT_NE(menu->mExitQuestion, nullptr);
    EXPECT_STREQ(menu->mExitQuestion->mFirstText, "EXIT GAME ?");
    Tick(12);
    ClickOn(menu->mExitQuestion->mButtons[0]);
    int frames = FramesToResult(menu);
    EXPECT_EQ(menu->GetResult(), IN_GAME_MENU_EXIT);
    EXPECT_GE(frames, 11 + 25) << "the question's close, then the cool-down";
    EXPECT_LE(frames, 11 + 25 + 2);
    delete menu;
    delete level;
}

TEST_F(PauseAndMenus, PauseWindowOpensAloneAndResumesOnceShown)
{
    // Not before the last loading step enabled pausing.
    gPausingEnabled = false;
    PauseWin::Show();
    EXPECT_EQ(gPauseWindow, nullptr);
    gPausingEnabled = true;

    PauseWin::Show();
    ASSERT_NE(gPauseWindow, nullptr);
    PauseWin* first = gPauseWindow;
    PauseWin::Show();
    EXPECT_EQ(gPauseWindow, first) << "only one";
    EXPECT_TRUE(PauseWin::IsPaused());
    EXPECT_FALSE(gPauseInForce);
    PauseWin::Resume();
    EXPECT_FALSE(first->mCurrentSequence == first->mSequences[1]) << "a click while it opens does not resume";
    Tick(4);
    EXPECT_TRUE(gPauseInForce);
    EXPECT_EQ(gPauseLevel, 1);

    PauseWin::Resume();
    EXPECT_FALSE(gPauseInForce);
    EXPECT_EQ(gPauseLevel, 0);
    EXPECT_TRUE(PauseWin::IsPaused()) << "until the window has closed";
    Tick(12);
    EXPECT_EQ(gPauseWindow, nullptr);
    EXPECT_FALSE(PauseWin::IsPaused());
}

namespace
{
// The booted game application with its widget, as the game runs.
class PauseInTheGame : public GameAppFixture
{
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        gPauseWindow = nullptr;
        gPauseInForce = false;
        gPausingEnabled = false;
        MakeApp();
        Boot();
    }
    void TearDown() override
    {
        gCurrentPlayer = nullptr;
        GameAppFixture::TearDown();
        gPauseWindow = nullptr;
        gPauseInForce = false;
        gPausingEnabled = false;
    }
};
} // namespace

TEST_F(PauseInTheGame, FocusLossPausesOnlyWithoutAWindow)
{
    GameWidget* widget = mApp->mGameWidget;
    ASSERT_NE(widget, nullptr);
    gPausingEnabled = true;
    mApp->mHasFocus = false;
    {
        Options* options = new Options();
        widget->Update();
        EXPECT_EQ(gPauseWindow, nullptr) << "a window is open";
        delete options;
    }
    int frame = widget->mFrameCounter;
    widget->Update();
    ASSERT_NE(gPauseWindow, nullptr);
    EXPECT_GE(widget->mFrameCounter, frame + 2) << "opening advanced the frame counter by one";
    mApp->mHasFocus = true;
    for (int i = 0; i < 5; ++i)
        widget->Update();
    ASSERT_TRUE(gPauseInForce);
    widget->MouseUpPlain(10, 10);
    EXPECT_FALSE(gPauseInForce);
    EXPECT_TRUE(widget->InputBlocked());
    for (unsigned i = 0; i < kInputBlockFrames; ++i)
        widget->Update();
    EXPECT_FALSE(widget->InputBlocked());
}
