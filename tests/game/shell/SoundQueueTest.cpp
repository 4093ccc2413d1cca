// The sound queue against a fake sound manager: one start per number per
// frame, the 5-frame repeat guard, the delayed fill sound, looping sounds
// keeping their instance, pitch ranges, a full mixer, and the numbers it
// refuses.
#include "tests/game/shell/GameAppFixture.h"

#include "game/shell/GameRandom.h"
#include "game/shell/SoundQueue.h"

namespace
{
class SoundQueueTest : public GameAppFixture
{
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        MakeApp();
        mQueue.reset(new SoundQueue(mApp.get()));
    }
    void TearDown() override
    {
        mQueue.reset();
        GameAppFixture::TearDown();
    }
    std::unique_ptr<SoundQueue> mQueue;
};
} // namespace

TEST_F(SoundQueueTest, RequestsOfOneNumberInAFramePlayOnce)
{
    for (int i = 0; i < 3; ++i)
        mQueue->Request(58, 0, false);
    EXPECT_TRUE(mQueue->Service());
    ASSERT_EQ(mSounds->mInstances.size(), 1u);
    EXPECT_EQ(mSounds->mInstances[0]->mId, 58);
    EXPECT_EQ(mSounds->mInstances[0]->mPlays, 1);
    EXPECT_FALSE(mSounds->mInstances[0]->mLooping);
    EXPECT_TRUE(mSounds->mInstances[0]->mAutoRelease);
    EXPECT_TRUE(mSounds->mInstances[0]->mPitchShifts.empty());
}

TEST_F(SoundQueueTest, ANumberStartsAgainOnlyFiveFramesLater)
{
    mQueue->Request(24, 0, false);
    mQueue->Service();
    // Asked again in each of the next four frames: dropped, not kept.
    for (int frame = 1; frame <= 4; ++frame)
    {
        mQueue->Request(24, 0, false);
        mQueue->Service();
        EXPECT_EQ(mSounds->PlaysOf(24), 1) << "frame " << frame;
    }
    mQueue->Service();
    EXPECT_EQ(mSounds->PlaysOf(24), 1) << "a dropped request must not play later";
    mQueue->Request(24, 0, false);
    mQueue->Service();
    EXPECT_EQ(mSounds->PlaysOf(24), 2);
}

TEST_F(SoundQueueTest, DelayedFillSoundWaitsFiveServicesEachTime)
{
    mQueue->DelaySound16();
    for (int round = 0; round < 2; ++round)
    {
        mQueue->Request(16, 0, false);
        int services = 0;
        while (mSounds->PlaysOf(16) == round && services < 20)
        {
            mQueue->Service();
            ++services;
        }
        EXPECT_EQ(services, 6) << "round " << round << ": played 5 services after the first";
    }
}

TEST_F(SoundQueueTest, LoopKeepsItsInstanceUntilStopped)
{
    mQueue->Request(87, 0, true);
    mQueue->Service();
    ASSERT_EQ(mSounds->mInstances.size(), 1u);
    FakeSoundInstance* loop = mSounds->mInstances[0].get();
    EXPECT_TRUE(loop->mLooping);
    EXPECT_FALSE(loop->mAutoRelease);
    for (int i = 0; i < 5; ++i)
        mQueue->Service();
    mQueue->Request(87, 0, true);
    mQueue->Service();
    EXPECT_EQ(mSounds->mInstances.size(), 1u);
    EXPECT_EQ(loop->mPlays, 2) << "the running loop restarts";

    mQueue->StopLoop(87);
    EXPECT_TRUE(loop->mReleased);
    for (int i = 0; i < 5; ++i)
        mQueue->Service();
    mQueue->Request(87, 0, true);
    mQueue->Service();
    ASSERT_EQ(mSounds->mInstances.size(), 2u);
    EXPECT_EQ(mSounds->mInstances[1]->mPlays, 1);
    mQueue->StopLoop(87);
    mQueue->StopLoop(88); // nothing looping there
}

TEST_F(SoundQueueTest, PitchRangeShiftsByAGameRandomDraw)
{
    SeedGameRandom(12345u);
    std::vector<double> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back((double)(GameRandom() % 3u));
    SeedGameRandom(12345u);
    std::vector<double> shifts;
    for (int i = 0; i < 8; ++i)
    {
        mQueue->Request(1, 2, false);
        mQueue->Service();
        shifts.push_back(mSounds->mInstances.back()->mPitchShifts.at(0));
        for (int wait = 0; wait < 5; ++wait)
            mQueue->Service();
    }
    EXPECT_EQ(shifts, expected);
}

TEST_F(SoundQueueTest, NumbersOutsideTheServedRangeAreIgnored)
{
    for (int id : {-1, 0, 97, 98, 1000, -100000})
        mQueue->Request(id, 0, false);
    mQueue->StopLoop(-3);
    mQueue->StopLoop(500);
    mQueue->Service();
    EXPECT_TRUE(mSounds->mInstances.empty());
    mQueue->Request(1, 0, false);
    mQueue->Request(96, 0, false);
    mQueue->Service();
    EXPECT_EQ(mSounds->PlaysOf(1), 1);
    EXPECT_EQ(mSounds->PlaysOf(96), 1);
}

// Whether the mixer has a free channel depends on how far the audio device
// has played in wall time; the game's random sequence and the repeat guard
// must not, or a played demo splits from its recording.
TEST_F(SoundQueueTest, NoFreeChannelPlaysNothingYetDrawsAndGuardsAsAPlay)
{
    SeedGameRandom(777u);
    mQueue->Request(30, 2, false);
    mQueue->Service();
    uint32_t afterPlay = gGameRandomState;
    ASSERT_EQ(mSounds->PlaysOf(30), 1);

    SoundQueue full(mApp.get());
    mSounds->mLimitReached = true;
    SeedGameRandom(777u);
    full.Request(30, 2, false);
    full.Service();
    EXPECT_EQ(mSounds->PlaysOf(30), 1) << "no channel, nothing played";
    EXPECT_EQ(gGameRandomState, afterPlay) << "the pitch is drawn all the same";
    mSounds->mLimitReached = false;
    full.Request(30, 0, false);
    full.Service();
    EXPECT_EQ(mSounds->PlaysOf(30), 1) << "the repeat guard holds as after a play";
    for (int frame = 0; frame < 5; ++frame)
        full.Service();
    full.Request(30, 0, false);
    full.Service();
    EXPECT_EQ(mSounds->PlaysOf(30), 2);
}

TEST_F(SoundQueueTest, WithoutASoundManagerServiceDoesNothing)
{
    mApp->mSoundManager = nullptr;
    mQueue->Request(58, 0, false);
    EXPECT_FALSE(mQueue->Service());
    mApp->mSoundManager = mSounds;
}
