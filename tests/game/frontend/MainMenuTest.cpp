// The main menu: the buttons dropping in, the new-player window opening by
// itself without a profile, the sign, the continue and exit questions, the
// windows opened once each, and the close through the screen base.
#include "tests/game/frontend/FrontEndFixture.h"

#include "game/frontend/AskWin.h"
#include "game/frontend/HighScore.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/Map.h"
#include "game/frontend/NewUser.h"
#include "game/frontend/Options.h"
#include "game/frontend/Transition.h"
#include "game/level/Player.h"
#include "game/shell/ObjString.h"

namespace
{
class MainMenuTest : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        while (FindFreeProfileSlot() != 0)
            DeleteProfile(0);
        gShowHighScores = false;
        HighScore::SetDefaultTable();
    }
    void TearDown() override
    {
        while (FindFreeProfileSlot() != 0)
            DeleteProfile(0);
        FrontEndFixture::TearDown();
    }
    // The menu with its buttons landed and its start delay run out.
    MainMenu* Landed()
    {
        MainMenu* menu = new MainMenu();
        Tick(10 + 20 * 4 + 25);
        EXPECT_EQ(menu->mArrived, kMenuButtons);
        Tick(kMenuStartDelay);
        return menu;
    }
    static std::string Text(ObjString* theText) { return theText->mText ? theText->mText : ""; }
};
} // namespace

TEST_F(MainMenuTest, WithoutAProfileTheNewPlayerWindowOpensByItself)
{
    ASSERT_EQ(Transition::GetState(), TRANSITION_IDLE);
    MainMenu* menu = new MainMenu();
    Tick(100);
    EXPECT_LT(menu->mArrived, kMenuButtons);
    EXPECT_EQ(menu->mNewUser, nullptr) << "only once the last button has landed";
    Tick(15);
    EXPECT_EQ(menu->mArrived, kMenuButtons);
    ASSERT_NE(menu->mNewUser, nullptr);
    EXPECT_EQ(menu->mStep, MENU_STEP_NEW_PLAYER);
    EXPECT_EQ(menu->mNewUser->mCancelButton, nullptr) << "it cannot be cancelled";
    EXPECT_FALSE(menu->mSign->IsActive());
    Tick(60);

    for (char c : std::string("Kiki"))
    {
        SetTypedChar(c);
        Tick();
    }
    SetTypedChar(13);
    Tick(15);
    ASSERT_STREQ(CurrentProfileName(), "Kiki");
    EXPECT_EQ(menu->mNewUser, nullptr);
    EXPECT_EQ(menu->mStep, MENU_STEP_IDLE);
    EXPECT_TRUE(menu->mSign->IsActive());
    EXPECT_EQ(Text(menu->mSignName), "Kiki");
    Tick(25);
    SaveFrame("main-menu");
}

TEST_F(MainMenuTest, PlayGoesThroughTheQuestionAndTheMap)
{
    struct Case
    {
        int mLevel;
        int mAnswer; // -1: no question asked
        int mLevelAfter;
        bool mMap;
    } cases[] = {{0, -1, 0, true}, {4, 0, 4, true}, {4, 1, 0, true}, {4, 2, 4, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mLevel << " answer " << c.mAnswer);
        CreateProfile(-1, "Kiki");
        gCurrentPlayer->mLevel = c.mLevel;
        MainMenu* menu = Landed();
        ClickOn(menu->mButtons[0]);
        if (c.mAnswer >= 0)
        {
            ASSERT_NE(menu->mQuestion, nullptr);
            EXPECT_EQ(menu->mQuestion->mButtonCount, 3);
            EXPECT_STREQ(menu->mQuestion->mFirstText, "CONTINUE LAST");
            Tick(12);
            ClickOn(menu->mQuestion->mButtons[c.mAnswer]);
        }
        Tick(15);
        EXPECT_EQ(gCurrentPlayer->mLevel, c.mLevelAfter);
        EXPECT_EQ(menu->mMap != nullptr, c.mMap);
        if (c.mMap)
        {
            Tick(40);
            ClickOn(menu->mMap);
            Tick(65);
            EXPECT_EQ(menu->GetResult(), MAIN_MENU_PLAY);
            EXPECT_EQ(menu->mStep, MENU_STEP_STARTED);
            // The widget closes the menu through the screen base.
            ScreenObj* screen = menu;
            screen->Close();
            EXPECT_EQ(menu->mCurrentSequence, menu->mSequences[menu->mCloseSequence]);
        }
        else
            EXPECT_EQ(menu->mStep, MENU_STEP_IDLE);
        delete menu;
        DeleteProfile(0);
    }
}

TEST_F(MainMenuTest, WindowsOpenOnceAndQuitNeedsAYes)
{
    CreateProfile(-1, "Kiki");
    MainMenu* menu = Landed();
    ClickOn(menu->mButtons[1]);
    Options* options = menu->mOptions;
    ASSERT_NE(options, nullptr);
    Tick();
    int clicks = Plays(58);
    menu->OnClick(menu->mButtons[1]);
    Tick();
    EXPECT_EQ(menu->mOptions, options) << "no second window";
    EXPECT_EQ(Plays(58), clicks) << "and no sound";
    Tick(30);
    ClickOn(options->mCancelButton);
    Tick(15);
    EXPECT_EQ(menu->mOptions, nullptr);
    EXPECT_EQ(menu->mStep, MENU_STEP_IDLE);

    ClickOn(menu->mButtons[4]);
    ASSERT_NE(menu->mQuestion, nullptr);
    EXPECT_STREQ(menu->mQuestion->mSecondText, "ARE YOU SURE ?");
    Tick(12);
    ClickOn(menu->mQuestion->mButtons[1]);
    Tick(15);
    EXPECT_EQ(menu->mQuestion, nullptr);
    EXPECT_EQ(menu->GetResult(), MAIN_MENU_OPTIONS) << "declined: no quit";
    ClickOn(menu->mButtons[4]);
    Tick(12);
    ClickOn(menu->mQuestion->mButtons[0]);
    Tick(15);
    EXPECT_EQ(menu->GetResult(), MAIN_MENU_QUIT);
    delete menu;
}

TEST_F(MainMenuTest, ANewHighScoreOpensTheTableWithTheNextMenu)
{
    CreateProfile(-1, "Kiki");
    HighScore::Insert(3000000, "Kiki");
    MainMenu* menu = new MainMenu();
    ASSERT_NE(menu->mHighScore, nullptr);
    EXPECT_EQ(menu->mStep, MENU_STEP_HIGH_SCORES);
    EXPECT_FALSE(gShowHighScores);
    delete menu;
    menu = new MainMenu();
    EXPECT_EQ(menu->mHighScore, nullptr) << "once";
    delete menu;
}
