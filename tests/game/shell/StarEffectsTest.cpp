#include <cmath>
#include <vector>

#include "EffectSceneFixture.h"
#include "TargetBug.h"
#include "game/level/Player.h"
#include "game/shell/FireBall.h"
#include "game/shell/FireWorks.h"
#include "game/shell/StarStream.h"

using namespace ShellTests;

namespace
{
const float kPi = 3.1415927f;

float Radians(float degrees)
{
    return degrees * kPi / 180;
}

// A generator state whose next draw modulo theModulus is theWanted.
uint32_t StateDrawing(unsigned theModulus, unsigned theWanted)
{
    for (uint32_t seed = 1;; ++seed)
    {
        SeedGameRandom(seed);
        if (GameRandom() % theModulus == theWanted)
            return seed;
    }
}

float Velocity(KeyFrame* k, int param)
{
    return k->mModifiers[param]->mArgC;
}
} // namespace

class StarEffectsTest : public EffectSceneTest
{
};

// The draws of a star stream: its start direction when made, then at launch
// its speed and flight length for the kinds that draw them, in that order.
TEST_F(StarEffectsTest, StarStreamDrawOrder)
{
    struct Case
    {
        int mKind;
        int mTrailPreset;
        int mSpeedLow, mSpeedSpan, mLengthLow, mLengthSpan;
        float mAccel;
    } cases[] = {
        {1, 8, 21, 25, 50, 51, -0.04f}, {2, 4, 21, 25, 50, 51, -0.04f}, {3, 4, 31, 11, 100, 0, -0.04f},
        {4, 8, 21, 0, 150, 0, -0.005f}, {5, 9, 21, 25, 50, 51, -0.04f}, {7, 0, 21, 0, 150, 0, -0.04f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mKind);
        SeedGameRandom(4711);
        uint32_t r0 = GameRandom();
        uint32_t r1 = GameRandom();
        uint32_t r2 = GameRandom();
        SeedGameRandom(4711);
        StarStream* s = new StarStream(c.mKind);
        EXPECT_FALSE(s->mActive);
        float start = Radians((r0 % 36 + 1) * 10.0f);
        EXPECT_FLOAT_EQ(Velocity(s->mFlightKey, PARAM_X), 2.5f * std::cos(start));
        EXPECT_FLOAT_EQ(Velocity(s->mFlightKey, PARAM_Y), 2.5f * std::sin(start));
        EXPECT_EQ(s->mFlightKey->mModifiers[PARAM_Y]->mArgB, c.mAccel);
        for (int preset = 1; preset <= kPresetCount; ++preset)
            EXPECT_EQ(s->mEffectSet && s->mEffectSet->GetPreset(preset) != nullptr, preset == c.mTrailPreset)
                << preset;

        StarStream::Launch(s, 10, 20, 0);
        uint32_t after = gGameRandomState;
        uint32_t speedDraw = r1, lengthDraw = c.mSpeedSpan ? r2 : r1;
        float speed = (c.mSpeedLow + (c.mSpeedSpan ? speedDraw % c.mSpeedSpan : 0)) / 10.0f;
        int length = c.mLengthLow + (c.mLengthSpan ? (int)(lengthDraw % c.mLengthSpan) : 0);
        EXPECT_FLOAT_EQ(Velocity(s->mFlightKey, PARAM_X), speed);
        EXPECT_NEAR(Velocity(s->mFlightKey, PARAM_Y), 0, 1e-6);
        EXPECT_EQ(s->mFlightKey->GetLength(), length);
        SeedGameRandom(4711);
        for (int draws = 1 + (c.mSpeedSpan > 0) + (c.mLengthSpan > 0); draws > 0; --draws)
            GameRandom();
        EXPECT_EQ(after, gGameRandomState) << "no other draws";
        EXPECT_TRUE(s->mActive);
        EXPECT_EQ(s->mParams[PARAM_DEPTH], 200);
        delete s;
    }
}

// Launched straight up, a star rises while its speed lasts (speed / 0.04
// frames at a gravity of 0.04), then falls; it ends after its flight and
// the one end key frame.
TEST_F(StarEffectsTest, StarStreamRisesThenFalls)
{
    StarStream* s = new StarStream(5);
    StarStream::Launch(s, 0, 0, 90);
    float speed = Velocity(s->mFlightKey, PARAM_Y);
    const int length = 200; // longer than any rise, to see the top
    s->mFlightKey->SetLength(length);
    std::vector<float> ys;
    for (int i = 0; i < length + 1; ++i)
    {
        Tick();
        ys.push_back(s->mParams[PARAM_Y]);
        EXPECT_NEAR(s->mParams[PARAM_X], 0, 1e-3);
    }
    EXPECT_TRUE(s->mActive);
    Tick();
    EXPECT_FALSE(s->mActive);
    EXPECT_LT(ys[0], 0);
    size_t highest = std::min_element(ys.begin(), ys.end()) - ys.begin();
    EXPECT_NEAR((float)highest, speed / 0.04f, 2);
    EXPECT_LT(ys[highest], ys.back());
}

TEST_F(StarEffectsTest, StarStreamTrailFiresEveryIntervalFrames)
{
    struct Case
    {
        int mKind, mPreset, mInterval;
    } cases[] = {{1, 8, 3}, {2, 4, 3}, {4, 8, 5}, {5, 9, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mKind);
        StarStream* s = new StarStream(c.mKind);
        StarStream::Launch(s, 0, 0, 45);
        Emitter* trail = s->mEffectSet->GetPreset(c.mPreset);
        int fires = 0;
        for (int i = 0; i < 40; ++i)
        {
            Tick();
            fires += mFrame % c.mInterval == 0;
        }
        EXPECT_EQ(trail->mEmitCounter, fires);
        EXPECT_GT(LiveParticles(), 0);
        delete s;
    }
}

class FireWorksTest : public EffectSceneTest
{
protected:
    void SetUp() override
    {
        EffectSceneTest::SetUp();
        mRocket = new FireWorks();
        mRocket->UpdateWorld();
    }
    FireWorks* mRocket = nullptr;
};

TEST_F(FireWorksTest, MadeInactiveWithItsPresetsAndStreams)
{
    EXPECT_FALSE(mRocket->mActive);
    const int counts[][2] = {{1, 40}, {6, 250}, {4, 64}};
    for (const auto& c : counts)
        EXPECT_EQ(mRocket->mEffectSet->GetPreset(c[0])->mCount, c[1]);
    for (StarStream* s : mRocket->mStreams)
    {
        EXPECT_EQ(s->mParent, mRocket);
        EXPECT_EQ(s->mStreamKind, 1);
        EXPECT_FALSE(s->mActive);
    }
}

// Launch draws the angle, the speed, the burst height and the launch sound,
// in that order; 0 or 1 of 13 whistles, 3 or 4 sounds the launch.
TEST_F(FireWorksTest, LaunchDrawOrder)
{
    for (unsigned soundDraw : {0u, 1u, 2u, 3u, 4u, 12u})
    {
        SCOPED_TRACE(soundDraw);
        uint32_t seed = 1;
        uint32_t r[4];
        for (;; ++seed)
        {
            SeedGameRandom(seed);
            for (uint32_t& d : r)
                d = GameRandom();
            if (r[3] % 13 == soundDraw)
                break;
        }
        SeedGameRandom(seed);
        FireWorks::Launch(mRocket, 100, 500);
        float e = Radians((float)(r[0] % 7 + 87));
        float g = (float)(r[1] % 3) + 1 + 8.4f;
        EXPECT_FLOAT_EQ(Velocity(mRocket->mRiseKey, PARAM_X), g * -std::cos(e));
        EXPECT_FLOAT_EQ(Velocity(mRocket->mRiseKey, PARAM_Y), g * std::sin(e));
        EXPECT_EQ(mRocket->mRiseKey->mActionValue, (float)(r[2] % 231 + 120));
        std::vector<int> expected;
        if (soundDraw <= 1)
            expected = {42};
        else if (soundDraw == 3 || soundDraw == 4)
            expected = {41};
        EXPECT_EQ(TakeRequests(), expected);
        EXPECT_TRUE(mRocket->mActive);
        EXPECT_TRUE(mRocket->mRising);
    }
}

// Two of the nine burst draws launch the eight streams with sound 40; the
// others only sound 39. Either way the flash and a puff go off.
TEST_F(FireWorksTest, BurstLaunchesStreamsTwoTimesInNine)
{
    for (unsigned draw = 0; draw < 9; ++draw)
    {
        SCOPED_TRACE(draw);
        FireWorks::Launch(mRocket, 0, 0);
        TakeRequests();
        for (StarStream* s : mRocket->mStreams)
            s->Deactivate(s);
        SeedGameRandom(StateDrawing(9, draw));
        mRocket->mCurrentKeyFrame = mRocket->mBurstKey;
        mRocket->OnSequenceEvent(mRocket);
        bool stars = draw <= 1;
        EXPECT_EQ(TakeRequests(), std::vector<int>{stars ? 40 : 39});
        for (int i = 0; i < kFireWorksStreams; ++i)
        {
            EXPECT_EQ(mRocket->mStreams[i]->mActive, stars) << i;
            if (stars)
            {
                EXPECT_FLOAT_EQ(mRocket->mStreams[i]->mParams[PARAM_HEADING], Radians(i * 45.0f));
            }
        }
        EXPECT_FALSE(mRocket->mRising);
        EXPECT_EQ(mRocket->mEffectSet->GetPreset(1)->mNextParticle, (int)(draw + 1) * 10 % 40);
        EXPECT_EQ(mRocket->mEffectSet->GetPreset(6)->mNextParticle, (int)draw + 1);
    }
}

// The whole flight: a trail while rising, the burst once the rocket is as
// high as its drawn height, then 300 frames until it goes inactive.
TEST_F(FireWorksTest, RisesBurstsAndEnds)
{
    FireWorks::Launch(mRocket, 0, 500);
    Emitter* trail = mRocket->mEffectSet->GetPreset(4);
    float burstHeight = mRocket->mRiseKey->mActionValue;
    int frames = 0;
    while (mRocket->mRising && frames < 1000)
    {
        Tick();
        ++frames;
        // Every frame of the rise; the burst stops it within its own frame.
        EXPECT_EQ(trail->mEmitCounter, mRocket->mRising ? frames : frames - 1) << frames;
    }
    ASSERT_FALSE(mRocket->mRising);
    EXPECT_LT(mRocket->mWorldParams[PARAM_Y], burstHeight);
    EXPECT_LT(frames, 200);
    EXPECT_EQ(mRocket->mCurrentKeyFrame, mRocket->mBurstKey);
    for (int i = 0; i < 299; ++i)
        Tick();
    EXPECT_TRUE(mRocket->mActive);
    Tick();
    EXPECT_FALSE(mRocket->mActive);
}

class FireBallTest : public EffectSceneTest
{
protected:
    void SetUp() override
    {
        EffectSceneTest::SetUp();
        gFireBallStrip = Strip(64, 64);
        mBall = new FireBall();
        mBall->UpdateWorld();
    }
    void TearDown() override
    {
        EffectSceneTest::TearDown();
        gFireBallStrip = nullptr;
    }
    FireBall* mBall = nullptr;
};

TEST_F(FireBallTest, MadeInactiveWithItsTrailAndBurst)
{
    EXPECT_FALSE(mBall->mActive);
    EXPECT_EQ(mBall->mStrip, gFireBallStrip);
    EXPECT_EQ(mBall->mCurrentSequence, mBall->mSequences[0]);
    EXPECT_EQ(mBall->mSequenceCount, 3);
    EXPECT_EQ(mBall->mEffectSet->GetPreset(7)->mCount, 64);
    for (StarStream* s : mBall->mStreams)
    {
        EXPECT_EQ(s->mParent, mBall);
        EXPECT_EQ(s->mStreamKind, 5);
    }
}

TEST_F(FireBallTest, WithoutTargetItEndsAtOnceAndSilently)
{
    FireBall::Launch(mBall, 100, 100);
    EXPECT_FALSE(mBall->mActive);
    EXPECT_EQ(mBall->mTarget, nullptr);
    EXPECT_EQ(TakeRequests(), std::vector<int>{});
    Tick();
    EXPECT_EQ(LiveParticles(), 0);
}

TEST_F(FireBallTest, LaunchWhileActiveIsIgnored)
{
    mBall->Activate(mBall, true);
    mBall->PlaySequence(2); // bursting
    uint32_t random = gGameRandomState;
    FireBall::Launch(mBall, 100, 100);
    EXPECT_TRUE(mBall->mActive);
    EXPECT_EQ(mBall->mCurrentSequence, mBall->mSequences[2]);
    EXPECT_EQ(gGameRandomState, random);
    EXPECT_EQ(TakeRequests(), std::vector<int>{});
}

class FireBallFlightTest : public FireBallTest
{
protected:
    void SetUp() override
    {
        FireBallTest::SetUp();
        BugObj::ClearRegistry();
        ResetBugGlobals();
        mPlayer = new Player();
        mPlayer->mFillTarget = 85;
        gCurrentPlayer = mPlayer;
    }
    void TearDown() override
    {
        gCurrentPlayer = nullptr;
        FireBallTest::TearDown();
        BugObj::ClearRegistry();
    }
    // Ticks until the ball has left its flight sequence, at most theLimit.
    int FlyUntilArrival(int theLimit = 200)
    {
        int frames = 0;
        while (mBall->mCurrentSequence == mBall->mSequences[1] && mBall->mActive && frames < theLimit)
        {
            Tick();
            ++frames;
        }
        return frames;
    }
    Player* mPlayer = nullptr;
};

// The launch draws the target, then the pitch of sound 1; the flight takes
// 60 frames to the bug's place, kills it and bursts into twelve red stars.
// With no bug left the end-of-burst event is skipped like every event, and
// the end of the sequence takes the ball back a frame later.
TEST_F(FireBallFlightTest, FliesKillsBurstsAndEnds)
{
    TargetBug* bug = new TargetBug(300, -200);
    FireBall::Launch(mBall, -100, 100);
    ASSERT_EQ(mBall->mTarget, bug);
    EXPECT_TRUE(mBall->mActive);
    EXPECT_FALSE(mBall->mHidden);
    EXPECT_EQ(TakeRequests(), std::vector<int>{1});
    EXPECT_EQ(mBall->mFlightKey->GetLength(), 60);
    EXPECT_FLOAT_EQ(mBall->mParams[PARAM_ROTATION], std::atan2(100.0f + 200, 300.0f + 100));

    int frames = FlyUntilArrival();
    EXPECT_EQ(frames, 61); // the flight key frame's 60 frames take 61 updates
    EXPECT_NEAR(mBall->mParams[PARAM_X], 300, 1e-3);
    EXPECT_NEAR(mBall->mParams[PARAM_Y], -200, 1e-3);
    EXPECT_FALSE(bug->mAlive);
    EXPECT_EQ(mBall->mTarget, nullptr);
    EXPECT_TRUE(mBall->mBurst);
    EXPECT_TRUE(mBall->mHidden);
    for (StarStream* s : mBall->mStreams)
        EXPECT_TRUE(s->mActive);
    for (int i = 0; i < 401; ++i)
        Tick();
    EXPECT_TRUE(mBall->mActive);
    Tick();
    EXPECT_FALSE(mBall->mActive);
}

TEST_F(FireBallFlightTest, ArrivalAfterTheLevelIsWonOnlyEnds)
{
    TargetBug* bug = new TargetBug(300, -200);
    FireBall::Launch(mBall, -100, 100);
    mPlayer->mFillPercent = 85;
    FlyUntilArrival();
    EXPECT_TRUE(bug->mAlive);
    EXPECT_FALSE(mBall->mBurst);
    EXPECT_FALSE(mBall->mActive);
    for (StarStream* s : mBall->mStreams)
        EXPECT_FALSE(s->mActive);
}

// A target deleted during the flight (its death ran to the end) is not
// touched at the arrival; the burst still goes off for the bugs left.
TEST_F(FireBallFlightTest, TargetGoneDuringTheFlightIsNotTouched)
{
    new TargetBug(300, -200);
    new TargetBug(0, 0);
    FireBall::Launch(mBall, -100, 100);
    ASSERT_NE(mBall->mTarget, nullptr);
    delete mBall->mTarget;
    FlyUntilArrival();
    EXPECT_TRUE(mBall->mBurst);
    EXPECT_EQ(mBall->mTarget, nullptr);
}
