#include <cmath>
#include <vector>

#include "EffectSceneFixture.h"

using namespace ShellTests;

namespace
{
const float kPi = 3.1415927f;
}

class ParticleEmitterTest : public EffectSceneTest
{
protected:
    // An emitter under parent whose particles live theLife updates.
    Emitter* MakeEmitter(int count, int interval, int perEmit, int theLife = 1000, ObjBase* parent = nullptr,
                         bool manual = true)
    {
        Emitter* e = new Emitter(parent);
        e->mStrip = gParticleStrip;
        e->AddSequence(OneFrameScript(theLife), nullptr);
        e->Setup(count, interval, perEmit, 0, 0, 0, 0, 0);
        if (manual)
            e->SetManual();
        return e;
    }
};

TEST_F(ParticleEmitterTest, IntervalReleasesOnEveryNthCall)
{
    Emitter* e = MakeEmitter(64, 5, 1);
    std::vector<int> counts;
    for (int call = 0; call < 12; ++call)
    {
        e->Emit(0, 0, 0);
        counts.push_back(LiveParticles());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(e->mEmitCounter, 12);
}

TEST_F(ParticleEmitterTest, HeadingsByAngleMode)
{
    struct Case
    {
        int mMode;
        int mSpread;
        float mFirstDegrees, mStepDegrees, mTolerance;
    } cases[] = {
        {1, 0, 36, 36, 1e-4f}, // even spread, one step on from the fire angle
        {0, 0, 0, 0, 1e-6f},   // the emitter's own heading
        {2, 0, 0, 0, 1e-6f},   // random spread of 0 degrees: the fire angle
        {2, 20, 0, 0, 20 * kPi / 180 + 1e-4f},
    };
    const float h = 0.25f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        Emitter* e = MakeEmitter(16, 1, 10);
        e->mAngleMode = c.mMode;
        e->mSpread = c.mSpread;
        e->SetParam(PARAM_HEADING, h);
        e->Emit(0, 0, 0);
        for (int i = 0; i < 10; ++i)
        {
            ObjBase* p = e->mParticles[i];
            float expected = (c.mFirstDegrees + i * c.mStepDegrees) * kPi / 180 + h;
            EXPECT_NEAR(p->mParams[PARAM_HEADING], expected, c.mTolerance) << i;
            EXPECT_EQ(p->mParams[PARAM_ROTATION], p->mParams[PARAM_HEADING]);
        }
        delete e;
    }
}

TEST_F(ParticleEmitterTest, BatchStartsAtEmitterVirtualPositionDepthsApart)
{
    ObjBase* parent = Make();
    parent->SetParam(PARAM_X, 100);
    parent->SetParam(PARAM_Y, -50);
    parent->SetParam(PARAM_DEPTH, 2);
    parent->UpdateWorld();
    Emitter* e = MakeEmitter(8, 1, 4, 1000, parent);
    e->SetDepthOffset(5.7f);
    e->Emit(30, 20, 0);
    for (int i = 0; i < 4; ++i)
    {
        ObjBase* p = e->mParticles[i];
        EXPECT_EQ(p->mParent, gParticleLayer);
        EXPECT_EQ(p->mOwner, e);
        EXPECT_FLOAT_EQ(p->mParams[PARAM_X], 130);
        EXPECT_FLOAT_EQ(p->mParams[PARAM_Y], -30);
        EXPECT_FLOAT_EQ(p->mParams[PARAM_DEPTH], 5 + e->mWorldParams[PARAM_DEPTH] + i / 10000.0f);
        EXPECT_FALSE(p->mHidden);
        for (int param : {PARAM_RED, PARAM_ALPHA, PARAM_SCALE_X, PARAM_SCALE_Y})
            EXPECT_EQ(p->mParams[param], 0);
    }
}

// An automatic ring of 8 releasing 2 a frame, each living 4 updates: the
// ring wraps onto particles still in flight and never makes more objects.
TEST_F(ParticleEmitterTest, RingNeverGrows)
{
    Emitter* e = MakeEmitter(8, 1, 2, 4, nullptr, false);
    int objects = gLiveObjectCount;
    EXPECT_EQ(CountPerTick(12), (std::vector<int>{2, 4, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(gLiveObjectCount, objects);

    // Stopped: the particles in flight fly on and come home.
    e->Deactivate(e);
    EXPECT_EQ(CountPerTick(6), (std::vector<int>{8, 6, 4, 2, 0, 0}));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(e->mParticles[i]->mParent, e);
        EXPECT_FALSE(e->mParticles[i]->mActive);
    }
    EXPECT_EQ(gLiveObjectCount, objects);
}

TEST_F(ParticleEmitterTest, DeactivateReturnsParticleButNotEmitter)
{
    ObjBase* parent = Make();
    Emitter* e = MakeEmitter(4, 1, 1, 1000, parent);
    e->Emit(0, 0, 0);
    ObjBase* p = e->mParticles[0];
    ASSERT_EQ(p->mParent, gParticleLayer);
    e->Deactivate(p);
    EXPECT_EQ(p->mParent, e);
    EXPECT_FALSE(p->mActive);
    e->Deactivate(e);
    EXPECT_EQ(e->mParent, parent);
    EXPECT_FALSE(e->mActive);
}

TEST_F(ParticleEmitterTest, DeletingEmitterTakesParticlesInFlight)
{
    Emitter* e = MakeEmitter(6, 1, 6);
    e->Emit(0, 0, 0);
    ASSERT_EQ(LiveParticles(), 6);
    int objects = gLiveObjectCount;
    delete e;
    EXPECT_EQ(gLiveObjectCount, objects - 7);
    EXPECT_EQ(gParticleLayer->mFirstChild[LIST_ALL], nullptr);
    Tick(); // nothing left that points at the emitter
}

TEST_F(ParticleEmitterTest, EmptyRingsReleaseNothing)
{
    struct Case
    {
        int mCount, mInterval;
    } cases[] = {{0, 1}, {-3, 1}, {10, 0}, {10, -2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mCount << " " << c.mInterval);
        int objects = gLiveObjectCount;
        Emitter* e = MakeEmitter(c.mCount, c.mInterval, 3, 1000, nullptr, false);
        EXPECT_EQ(gLiveObjectCount, objects + 1);
        EXPECT_EQ(e->mCount, 0);
        EXPECT_FALSE(e->mActive);
        e->Emit(0, 0, 0);
        e->Activate(e, true); // even running automatically
        Tick();
        EXPECT_EQ(LiveParticles(), 0);
        delete e;
    }
}

TEST_F(ParticleEmitterTest, CountIsClampedToTheRing)
{
    int objects = gLiveObjectCount;
    Emitter* e = MakeEmitter(600, 1, 1);
    EXPECT_EQ(e->mCount, kMaxParticles);
    EXPECT_EQ(gLiveObjectCount, objects + 1 + kMaxParticles);
}

TEST_F(ParticleEmitterTest, StartDelayRequestsItsSoundThenEmits)
{
    Emitter* e = MakeEmitter(16, 1, 1, 1000, nullptr, false);
    e->mStartDelay = 60;
    e->SetStartSound();
    for (int frame = 1; frame <= 62; ++frame)
    {
        Tick();
        std::vector<int> sounds = TakeRequests();
        EXPECT_EQ(sounds, frame == 60 ? std::vector<int>{83} : std::vector<int>{}) << frame;
        EXPECT_EQ(LiveParticles(), frame <= 60 ? 0 : frame - 60) << frame;
    }
}

// A slot's particle is made when the slot is first released, as a copy of
// the emitter as it was set up, and counts as a live object all along.
TEST_F(ParticleEmitterTest, RingSlotsAreMadeWhenFirstReleasedFromTheEmitterAsSetUp)
{
    int before = gLiveObjectCount;
    Emitter* e = new Emitter(nullptr);
    e->mStrip = gParticleStrip;
    e->SetAdditive();
    e->SetParam(PARAM_EXTRA_WIDTH, 2);
    KeySequence* script = OneFrameScript(1000);
    KeyFrame* key = script->mFirst->AddRef();
    e->AddSequence(script, nullptr);
    e->Setup(4, 1, 1, 30, 40, 0, 0, 0);
    e->SetManual();
    int objects = gLiveObjectCount;
    EXPECT_EQ(objects, before + 1 + 4);
    for (ObjBase* p : e->mParticles)
        EXPECT_EQ(p, nullptr);
    // Changed after set-up: the particles made later do not see it.
    e->SetParam(PARAM_EXTRA_WIDTH, 3);
    e->SetAdditive();
    e->mDrawMode = Vesk::DRAW_MODE_NORMAL;

    std::vector<ObjBase*> released;
    for (int call = 0; call < 6; ++call)
    {
        e->Emit(100.0f * call, 0, 0);
        released.push_back(e->mParticles[call % 4]);
        EXPECT_EQ(gLiveObjectCount, objects) << call;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(e->mParticles[i] != nullptr, i <= call) << call << " " << i;
    }
    EXPECT_EQ(released[4], released[0]) << "the ring wraps onto its first particle";
    EXPECT_EQ(released[5], released[1]);
    for (int i = 0; i < 4; ++i)
    {
        ObjBase* p = e->mParticles[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p->mKind, kObjKindParticle);
        EXPECT_EQ(p->mOwner, e);
        EXPECT_EQ(p->mParams[PARAM_EXTRA_WIDTH], 2);
        EXPECT_EQ(p->mBaseParams[PARAM_EXTRA_WIDTH], 2);
        EXPECT_EQ(p->mStrip, gParticleStrip);
        EXPECT_EQ(p->mDrawMode, Vesk::DRAW_MODE_ADDITIVE);
        ASSERT_EQ(p->mSequenceCount, 1);
        EXPECT_EQ(p->mCurrentKeyFrame, key);
    }
    EXPECT_EQ(released[5]->mParams[PARAM_X], e->mScreenX) << "released where the emitter stood last";

    // Deleted with a slot never made: the count and the script's references
    // come back to where they were.
    Emitter* half = new Emitter(nullptr);
    KeySequence* other = OneFrameScript(1000);
    KeyFrame* otherKey = other->mFirst->AddRef();
    half->AddSequence(other, nullptr);
    half->Setup(10, 1, 3, 0, 0, 0, 0, 0);
    half->SetManual();
    half->Emit(0, 0, 0);
    EXPECT_EQ(otherKey->mRefCount, 1 + 1 + 3) << "the test, the model and three particles";
    delete half;
    delete e;
    EXPECT_EQ(gLiveObjectCount, before);
    EXPECT_EQ(key->mRefCount, 1);
    EXPECT_EQ(otherKey->mRefCount, 1);
    key->Release();
    otherKey->Release();
}

// With more than one sequence a particle made late would restart key frames
// that released particles still play, so such a ring is made whole.
TEST_F(ParticleEmitterTest, EmittersOfSeveralSequencesMakeTheirRingAtOnce)
{
    Emitter* e = new Emitter(nullptr);
    e->AddSequence(OneFrameScript(10), nullptr);
    e->AddSequence(OneFrameScript(20), nullptr);
    e->Setup(5, 1, 1, 0, 0, 0, 0, 0);
    for (ObjBase* p : std::vector<ObjBase*>(e->mParticles, e->mParticles + 5))
    {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->mSequenceCount, 2);
    }
    delete e;
}
