// A high score entered when a game ends is shown by the high-score window of
// the next start of the game: the game application booted on the sample
// content, the score submitted as the level does, the application made
// anew (the table read back from "highscores.dat") and the window opened
// from the main menu.
#include "tests/game/shell/GameAppFixture.h"

#include <cstring>

#include "game/frontend/HighScore.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/Transition.h"
#include "game/level/Player.h"
#include "game/shell/ObjString.h"

namespace
{
const int kFrameLimit = 3000;

class HighScoreRestart : public GameAppFixture
{
protected:
    void Start()
    {
        gPauseWindow = nullptr;
        gPauseInForce = false;
        gPausingEnabled = false;
        MakeApp();
        Boot();
        ASSERT_NE(mApp->mGameWidget, nullptr);
        GameWidget* widget = mApp->mGameWidget;
        int frames = 0;
        while (!(widget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE) && frames < kFrameLimit)
            Frame(), ++frames;
        ASSERT_LT(frames, kFrameLimit);
        // The buttons land and the menu starts taking clicks.
        for (int i = 0; i < 200; ++i)
            Frame();
        mMenu = widget->mMainMenu;
        ASSERT_NE(mMenu, nullptr);
    }
    void TearDown() override
    {
        gCurrentPlayer = nullptr;
        GameAppFixture::TearDown();
    }
    MainMenu* mMenu = nullptr;
};
} // namespace

TEST_F(HighScoreRestart, AnEnteredScoreIsShownAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NE(mMenu->mNewUser, nullptr) << "fresh user data: the new-player window is up";
    ASSERT_GE(CreateProfile(-1, "Kiki"), 0);
    gCurrentPlayer->mScore = 3000000;
    SubmitHighScore();
    EXPECT_TRUE(gShowHighScores);

    // A new run of the program: nothing of the old one is left in memory.
    mTarget.reset();
    mApp.reset();
    gShowHighScores = false;
    gNewHighScoreRow = -1;
    std::memset(gHighScores, 0, sizeof gHighScores);
    gCurrentPlayer = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(mMenu->mNewUser, nullptr) << "the profile was kept";
    ASSERT_TRUE(mMenu->OnClick(mMenu->mButtons[2]));
    ASSERT_NE(mMenu->mHighScore, nullptr);
    EXPECT_EQ(std::string(mMenu->mHighScore->mNames[0]->mText), "Kiki");
    EXPECT_EQ(std::string(mMenu->mHighScore->mScores[0]->mText), "3,000,000");
    EXPECT_EQ(std::string(mMenu->mHighScore->mNames[1]->mText), "Mango");
}
