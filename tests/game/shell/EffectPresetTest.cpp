#include <vector>

#include "EffectSceneFixture.h"
#include "framework/graphics/DrawMode.h"

using namespace ShellTests;

class EffectPresetTest : public EffectSceneTest
{
protected:
    void SetUp() override
    {
        EffectSceneTest::SetUp();
        mOwner = Make();
        mOwner->UpdateWorld();
        mOwner->CreateEffectSet();
        mSet = mOwner->mEffectSet;
    }
    ObjBase* mOwner = nullptr;
    EffectSet* mSet = nullptr;
};

// Each preset fired once: its batch stays in flight for the updates its key
// frames take (the first key frame one more than its length) and is gone
// in the next.
TEST_F(EffectPresetTest, EachPresetFlightAndBlending)
{
    struct Case
    {
        int mPreset;
        int mFrame;
        int mBatch;
        int mUpdatesAlive;
        bool mAdditive;
    } cases[] = {
        {1, 2, 10, 89, true},  {3, 5, 1, 70, true},    {4, 2, 2, 96, true},   {5, 5, 1, 106, true},
        {6, 5, 1, 105, false}, {7, 5, 1, 61, false},   {8, 2, 2, 72, true},   {9, 2, 2, 72, true},
        {10, 2, 1, 56, true},  {11, 2, 10, 122, true}, {12, 0, 24, 61, true}, {13, 0, 32, 71, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mPreset);
        Emitter* e = mSet->CreatePreset(c.mPreset, 0, 64);
        ASSERT_EQ(mSet->GetPreset(c.mPreset), e);
        EXPECT_EQ(e->mParent, mOwner);
        mSet->FirePreset(c.mPreset, 0, 0, nullptr);
        std::vector<int> counts = CountPerTick(c.mUpdatesAlive + 2);
        std::vector<int> expected(c.mUpdatesAlive, c.mBatch);
        expected.resize(c.mUpdatesAlive + 2, 0);
        EXPECT_EQ(counts, expected);
        EXPECT_EQ(e->mParticles[0]->mDrawMode,
                  c.mAdditive ? Vesk::DRAW_MODE_ADDITIVE : Vesk::DRAW_MODE_NORMAL);
        EXPECT_EQ(e->mParticles[0]->mParams[PARAM_FRAME], c.mFrame);
    }
}

TEST_F(EffectPresetTest, RadialBurstFliesOutAndSlows)
{
    mSet->CreatePreset1(0, 40);
    mSet->FirePreset1(100, 50);
    Emitter* e = mSet->GetPreset(1);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(e->mParticles[i]->mParams[PARAM_HEADING], (i + 1) * 36 * 3.1415927f / 180, 1e-4) << i;
    Tick();
    ObjBase* p = e->mParticles[9]; // heading 360 degrees: straight along +x
    EXPECT_FLOAT_EQ(p->mParams[PARAM_SPEED], 4);
    for (int i = 1; i < 29; ++i)
        Tick();
    EXPECT_NEAR(p->mParams[PARAM_SPEED], 0, 1e-5);
    // Steps of 4, 4 x 27/28, ... 4 x 1/28 (each update moves by the speed
    // the update before set): 58 units out along +x.
    EXPECT_NEAR(p->mParams[PARAM_X], 158, 1e-3);
    EXPECT_NEAR(p->mParams[PARAM_Y], 50, 1e-3);
}

TEST_F(EffectPresetTest, RisingGlowStreamsUntilDeactivated)
{
    Emitter* e = mSet->CreatePreset(2, 0, 0);
    EXPECT_FALSE(e->mActive);
    Tick();
    EXPECT_EQ(LiveParticles(), 0);
    mSet->FirePreset2(0, 0);
    std::vector<int> counts = CountPerTick(60);
    for (int k = 1; k <= 60; ++k)
        EXPECT_EQ(counts[k - 1], k < 51 ? k + 1 : 51) << k; // each lives 50 updates
    e->Deactivate(e);
    counts = CountPerTick(52);
    EXPECT_EQ(counts[0], 50);
    EXPECT_EQ(counts[49], 1);
    EXPECT_EQ(counts[50], 0);
}

TEST_F(EffectPresetTest, RisingMotesReleaseOnEveryFifthFire)
{
    mSet->CreatePreset10(0);
    EXPECT_FALSE(mSet->GetPreset(10)->mActive);
    std::vector<int> counts;
    for (int call = 0; call < 11; ++call)
    {
        mSet->FirePreset10(0, 0);
        counts.push_back(LiveParticles());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
}

TEST_F(EffectPresetTest, BlueSparksFollowTheParentTheyWereMovedUnder)
{
    ObjBase* parent = Make();
    parent->SetParam(PARAM_X, 200);
    parent->SetParam(PARAM_Y, 100);
    parent->UpdateWorld();
    Emitter* e = mSet->CreatePreset(8, 0, 0);
    mSet->FirePreset8(10, 0, parent);
    EXPECT_EQ(e->mParent, parent);
    mSet->FirePreset8(-10, 0);
    EXPECT_EQ(e->mParent, parent);
    for (int i = 0; i < 4; ++i)
    {
        float expectedX = i < 2 ? 210 : 190;
        EXPECT_NEAR(e->mParticles[i]->mParams[PARAM_X], expectedX, 2) << i;
        EXPECT_NEAR(e->mParticles[i]->mParams[PARAM_Y], 100, 2) << i;
    }
}

TEST_F(EffectPresetTest, MissingAndReplacedPresets)
{
    uint32_t random = gGameRandomState;
    for (int preset = 1; preset <= kPresetCount; ++preset)
        mSet->FirePreset(preset, 0, 0, nullptr);
    EXPECT_EQ(LiveParticles(), 0);
    EXPECT_EQ(gGameRandomState, random);

    mSet->CreatePreset7(0, 10);
    int objects = gLiveObjectCount;
    Emitter* newer = mSet->CreatePreset(7, 0, 20);
    EXPECT_EQ(mSet->GetPreset(7), newer);
    EXPECT_EQ(gLiveObjectCount, objects + 20 - 10);

    int before = gLiveObjectCount;
    mOwner->CreateEffectSet(); // the old set goes with its emitters
    EXPECT_EQ(gLiveObjectCount, before - 21);
}

TEST_F(EffectPresetTest, DepthOffsetIsItsWholePart)
{
    Emitter* e = mSet->CreatePreset(5, 40.9f, 0);
    EXPECT_EQ(e->mDepthOffset, 40);
    mSet->FirePreset5(0, 0);
    EXPECT_NEAR(e->mParticles[0]->mParams[PARAM_DEPTH], 40 + e->mWorldParams[PARAM_DEPTH], 1e-4);
}
