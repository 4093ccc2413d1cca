// The victory sequence: built inactive, started with music 7, clicks held
// off for 300 frames, fireworks every 30 frames while one is free, and the
// music back to 5 only for a victory that was started.
#include <gtest/gtest.h>

#include <vector>

#include "PanelScene.h"
#include "game/level/Victory.h"
#include "game/shell/FireWorks.h"

namespace
{
class VictoryTest : public PanelScene
{
};
} // namespace

TEST_F(VictoryTest, StartsTheMusicAndHidesTheMonkey)
{
    Victory* victory = new Victory();
    EXPECT_FALSE(victory->IsActive());
    EXPECT_FALSE(victory->mSign->IsActive());
    gCurrentPlayer->Activate(gCurrentPlayer, false);
    gMouseButtonDown = true;
    Victory::Start(victory);
    EXPECT_TRUE(victory->IsActive());
    EXPECT_TRUE(victory->mSign->IsActive());
    EXPECT_FALSE(gCurrentPlayer->IsActive());
    EXPECT_FALSE(gMouseButtonDown);
    EXPECT_EQ(TracksStarted(), std::vector<int>{7});
    delete victory;
    EXPECT_EQ(TracksStarted(), (std::vector<int>{7, 5}));
}

TEST_F(VictoryTest, AVictoryNeverStartedLeavesTheMusicAlone)
{
    delete new Victory();
    EXPECT_TRUE(TracksStarted().empty());
}

TEST_F(VictoryTest, ClicksAreIgnoredFor300Frames)
{
    Victory* victory = new Victory();
    Victory::Start(victory);
    for (int f = 1; f <= 300; ++f)
    {
        gMouseButtonDown = true;
        Tick();
        ASSERT_TRUE(gMouseButtonDown) << f; // neither taken nor cleared
        ASSERT_FALSE(Victory::IsClosing(victory));
    }
    Tick();
    EXPECT_FALSE(gMouseButtonDown);
    EXPECT_TRUE(Victory::IsClosing(victory));
    // The backdrop grows and fades away, then the victory is gone from view.
    Tick(30);
    EXPECT_FALSE(victory->IsActive());
    EXPECT_FALSE(Victory::IsClosing(nullptr));
}

TEST_F(VictoryTest, ALaunchNeedsAFreeFirework)
{
    for (int flying : {11, 12})
    {
        SCOPED_TRACE(flying);
        Victory* victory = new Victory();
        Victory::Start(victory);
        while (mFrame % 30 != 29)
            Tick();
        Tick(victory->mDelay);
        while (mFrame % 30 != 29 || mFrame % 70 == 69)
            Tick();
        for (int i = 0; i < kVictoryFireWorks; ++i)
        {
            FireWorks* rocket = victory->mFireWorks[i];
            if (i < flying && !rocket->IsActive())
                rocket->Activate(rocket, false);
            else if (i >= flying && rocket->IsActive())
                rocket->Deactivate(rocket);
            rocket->mRising = false;
        }
        Tick();
        int launched = 0;
        for (FireWorks* rocket : victory->mFireWorks)
            launched += rocket->mRising ? 1 : 0;
        EXPECT_EQ(launched, flying == 12 ? 0 : 1);
        delete victory;
    }
}

TEST_F(VictoryTest, FireworksAndCheersKeepComing)
{
    Victory* victory = new Victory();
    Victory::Start(victory);
    Tick(300);
    bool cheered = false;
    int launches = 0;
    for (int f = 0; f < 700; ++f)
    {
        Tick();
        for (int id : TakeSounds())
            cheered = cheered || (id >= 62 && id <= 67);
        for (FireWorks* rocket : victory->mFireWorks)
            launches += rocket->mRising && rocket->mTimer == 1 ? 1 : 0;
    }
    EXPECT_TRUE(cheered);
    EXPECT_GE(launches, 12);
    EXPECT_FALSE(Victory::IsClosing(victory));
}
