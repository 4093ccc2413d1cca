#include <cmath>

#include "BugFixture.h"
#include "game/bugs/Ant.h"
#include "game/bugs/Roach.h"
#include "game/bugs/Rolly.h"
#include "game/bugs/Skeeter.h"

using namespace BugTests;

class BugSpriteTest : public BugTest
{
protected:
    template <typename T>
    T* Sprite()
    {
        T* sprite = new T();
        sprite->SetParent(mLevel->mPlayLayer, nullptr);
        return sprite;
    }
    // Updates until the object leaves the active list; the count of updates
    // it stayed active for.
    int FramesActive(ObjBase* obj, int limit = 2000)
    {
        int frames = 0;
        while (obj->IsActive() && frames < limit)
        {
            Tick();
            ++frames;
        }
        return frames;
    }
};

TEST_F(BugSpriteTest, StarsSentTwiceShowForTheirWholeTimeFromTheSecond)
{
    BugImg* sprite = Sprite<Roach>();
    sprite->Command(102, 200, 0);
    Tick(100);
    EXPECT_TRUE(sprite->mStars->IsActive());
    sprite->Command(102, 200, 0);
    EXPECT_EQ(FramesActive(sprite->mStars), 252); // 5 + 235 + 10 + 1, the first key one update more
    sprite->Command(104, 200, 0);
    EXPECT_EQ(FramesActive(sprite->mRing), 202);
}

TEST_F(BugSpriteTest, ARollyShowsTheRingButNeitherStarsNorADance)
{
    Rolly* rolly = Sprite<Rolly>();
    KeySequence* walking = rolly->mCurrentSequence;
    rolly->Command(102, 200, 0);
    rolly->Command(100, 200, 0);
    EXPECT_FALSE(rolly->mStars->IsActive());
    EXPECT_EQ(rolly->mCurrentSequence, walking);
    rolly->Command(104, 200, 0);
    EXPECT_TRUE(rolly->mRing->IsActive());
}

TEST_F(BugSpriteTest, ARoachDanceOf1500TurnsItBy4500Degrees)
{
    Roach* roach = Sprite<Roach>();
    roach->Command(100, 1500, 0);
    Tick(1501);
    EXPECT_NEAR(roach->mParams[PARAM_ROTATION], 4500 * 3.1415927f / 180, 0.01f);
    roach->Command(101, 0, 0);
    EXPECT_EQ(roach->mCurrentSequence, roach->mSequences[roach->mWalkSequence]);
}

TEST_F(BugSpriteTest, OtherDancersWindDownAfterTheEnd)
{
    Skeeter* skeeter = Sprite<Skeeter>();
    skeeter->Command(100, 1500, 0);
    Tick(10);
    skeeter->Command(101, 0, 0);
    Tick(2);
    EXPECT_EQ(skeeter->mCurrentSequence, skeeter->mSequences[skeeter->mDanceSequence]);
    Tick(80);
    EXPECT_EQ(skeeter->mCurrentSequence, skeeter->mSequences[skeeter->mMainSequence]);
}

TEST_F(BugSpriteTest, ASideSwitchWaitsForTheEndOfTheWalkCycle)
{
    Ant* ant = Sprite<Ant>();
    Tick(2);
    ant->Command(106, 0, 0);
    EXPECT_FALSE(ant->mWalking);
    int frames = 0;
    while (ant->mCurrentSequence == ant->mSequences[ant->mWalkSequence] && frames < 200)
    {
        Tick();
        ++frames;
    }
    EXPECT_GE(frames, 75);
    EXPECT_LE(frames, 80);
    EXPECT_EQ(ant->mCurrentSequence, ant->mSequences[ant->mFromBelowSequence]);
    // Through the switch to the other side, mirrored halfway.
    Tick(110);
    EXPECT_EQ(ant->mCurrentSequence, ant->mSequences[ant->mWalkSequence]);
    EXPECT_EQ(ant->mParams[PARAM_SCALE_Y], -1);
    EXPECT_NEAR(ant->mParams[PARAM_Y], 32, 1);
}

TEST_F(BugSpriteTest, ADanceAskedOfAWalkerStartsWhenItWalks)
{
    Ant* ant = Sprite<Ant>();
    ant->Command(100, 300, 0);
    Tick(85); // the first cycle ends and the walking flag comes on
    EXPECT_EQ(ant->mCurrentSequence, ant->mSequences[ant->mDanceSequence]);
    EXPECT_EQ(KeyLength(ant->mDanceKey), 300);
}
