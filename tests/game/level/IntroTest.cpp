// The story intro: who sees it, the cartoon played to its end, the skip
// guard of 100 frames, the skip itself and a finish that runs once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PanelScene.h"
#include "game/level/Intro.h"

namespace
{
class IntroTest : public PanelScene
{
protected:
    void TearDown() override
    {
        PanelScene::TearDown();
        gIntroDone = gIntroFinished = true;
    }

    bool Asked(const std::vector<int>& sounds, int id)
    {
        return std::find(sounds.begin(), sounds.end(), id) != sounds.end();
    }
};
} // namespace

TEST_F(IntroTest, DueOnlyForANewProfileAtItsFirstLevel)
{
    struct Case
    {
        bool mProfile;
        int mLevel;
        int mCompleted;
        bool mDue;
    } cases[] = {
        {true, 0, 0, true},
        {true, 0, 1, false}, // came back to level 0 after completing one
        {true, 1, 0, false},
        {false, 0, 0, false},
    };
    Player* profile = gCurrentPlayer;
    for (const Case& c : cases)
    {
        gCurrentPlayer = c.mProfile ? profile : nullptr;
        profile->mLevel = c.mLevel;
        profile->mHasCompletedLevel = c.mCompleted;
        EXPECT_EQ(IsIntroDue(), c.mDue) << c.mLevel << " " << c.mCompleted;
    }
    gCurrentPlayer = profile;
    // Without an intro play may start at once.
    EXPECT_TRUE(IntroDone());
    EXPECT_TRUE(IntroFinished());
}

TEST_F(IntroTest, TheCartoonPlaysToTheFlash)
{
    Intro* intro = new Intro();
    EXPECT_FALSE(IntroDone());
    EXPECT_FALSE(IntroFinished());
    EXPECT_EQ(TakeSounds(), std::vector<int>{93});
    std::vector<int> heard;
    int tipped = 0, doneAt = 0;
    for (int f = 1; f <= 3000; ++f)
    {
        Tick();
        for (int id : TakeSounds())
            if (heard.empty() || heard.back() != id)
                heard.push_back(id);
        if (!tipped && intro->mMonkey->mParent == gSceneRoot)
            tipped = f;
        if (!doneAt && IntroDone())
            doneAt = f;
    }
    // Every bunch and the wheel were carried off, then the cart tipped.
    ASSERT_GT(tipped, 670);
    for (ObjBase* bunch : intro->mBunches)
        EXPECT_NE(bunch->mParent, intro->mCart);
    EXPECT_EQ(intro->mWheel->mParent, intro->mFlies[15]);
    EXPECT_GT(doneAt, tipped);
    // Look up, turn (96), despair (94), the idol (95) and the flash (23).
    std::vector<int> story;
    for (int id : heard)
        if (id == 96 || id == 94 || id == 95 || id == 23)
            story.push_back(id);
    EXPECT_EQ(story, (std::vector<int>{96, 94, 95, 23}));
    EXPECT_TRUE(Asked(heard, 48));
    EXPECT_TRUE(intro->mMonkey->mHidden);
    // It waits, invisible, for its finish.
    EXPECT_FALSE(IntroFinished());
    EXPECT_TRUE(intro->IsActive());
}

TEST_F(IntroTest, APressInTheFirst100FramesIsIgnoredTheNextSkips)
{
    int live = gLiveObjectCount;
    gCurrentPlayer->mSection = 6;
    new Intro();
    for (int f = 1; f <= 100; ++f)
    {
        gMouseButtonDown = f % 10 == 0;
        Tick();
        ASSERT_FALSE(gMouseButtonDown);
        ASSERT_FALSE(IntroDone());
    }
    gMouseButtonDown = true;
    Tick();
    EXPECT_TRUE(IntroDone());
    EXPECT_TRUE(IntroFinished());
    // Play music of the profile's section; the intro, monkey and wheel are gone.
    EXPECT_EQ(TracksStarted(), std::vector<int>{2});
    EXPECT_EQ(gLiveObjectCount, live);
}

TEST_F(IntroTest, ASkipAfterTheCartTippedRemovesTheMonkeyToo)
{
    int live = gLiveObjectCount;
    Intro* intro = new Intro();
    for (int f = 0; f < 3000 && intro->mMonkey->mParent != gSceneRoot; ++f)
        Tick();
    ASSERT_EQ(intro->mMonkey->mParent, gSceneRoot);
    gMouseButtonDown = true;
    Tick();
    EXPECT_TRUE(IntroDone());
    EXPECT_EQ(gLiveObjectCount, live);
}

TEST_F(IntroTest, FinishTwiceRunsOnce)
{
    Intro* intro = new Intro();
    Tick(5);
    Intro::Finish(intro);
    Intro::Finish(intro); // leaving the level after a skip
    EXPECT_EQ(TracksStarted().size(), 1u);
    EXPECT_FALSE(intro->IsActive());
    Tick();
    EXPECT_TRUE(IntroDone());
    Intro::Finish(nullptr);
    EXPECT_EQ(TracksStarted().size(), 1u);
}

TEST_F(IntroTest, AnIntroTornDownUnfinishedDoesNotHoldUpPlay)
{
    delete new Intro();
    EXPECT_TRUE(IntroDone());
    EXPECT_TRUE(IntroFinished());
}

TEST_F(IntroTest, WhileThirteenAreCalledTheWheelFlyAndTheGuardsAreCalledWhateverTheyDo)
{
    Intro* intro = new Intro();
    Tick();
    intro->mCalled = 12;
    intro->mCallCountdown = 1;
    // One guard is on its way already, another carries: both are called again.
    intro->mFlies[16]->mUserValue1 = FLY_TO_CART;
    intro->mFlies[17]->mUserValue1 = FLY_OFF;
    Tick();
    ASSERT_EQ(intro->mCalled, 13);
    for (int i = 15; i < kIntroFlies; ++i)
        EXPECT_EQ(intro->mFlies[i]->mUserValue1, FLY_CALLED) << "fly " << i;
    Intro::Finish(intro);
}
