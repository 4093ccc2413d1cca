// The village's and the slot machine's key sequences stepped update by
// update: the casino sign's two frames alternating every 5 frames, the
// pop-ins that carry a sine wobble on their scale (offer panels, the
// machine's win sign, prize icon and spin button) and the hint arrow that
// vanishes at once when dismissed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "VillageFixture.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/Slots.h"
#include "game/shell/MenuObj.h"

namespace
{
class VillageTrace : public VillageFixture
{
protected:
    void SetUp() override
    {
        VillageFixture::SetUp();
        mPlayer->mRavuvos = 100000;
    }
    void TearDown() override
    {
        delete mMachine;
        mVillage.reset();
        VillageFixture::TearDown();
    }
    // A visit with the shop panel in (its children update with it).
    void Visit(int level)
    {
        mPlayer->mLevel = level;
        mVillage.reset(new MetaGame());
        mVillage->mShopPanel->Activate(mVillage->mShopPanel, false);
    }
    std::unique_ptr<MetaGame> mVillage;
    Slots* mMachine = nullptr;
};
} // namespace

TEST_F(VillageTrace, CasinoSignTurnsItsFramesEveryFiveFrames)
{
    Visit(20);
    ObjBase* sign = mVillage->mCasinoSign;
    sign->Activate(sign, false);
    sign->PlaySequence(0);
    // 100 frames of hold, 75 of the fall, the landing frame.
    Ticks(180);
    std::vector<int> changes;
    int last = (int)sign->mParams[PARAM_FRAME];
    for (int update = 1; update <= 60; ++update)
    {
        Tick();
        int frame = (int)sign->mParams[PARAM_FRAME];
        if (frame != last)
            changes.push_back(update);
        last = frame;
    }
    ASSERT_GE(changes.size(), 10u);
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_EQ(changes[i] - changes[i - 1], 5) << "change " << i;
}

TEST_F(VillageTrace, PopInsWobbleAboveTheirRamp)
{
    struct Case
    {
        const char* mName;
        int mLength;      // frames of the pop-in key
        float mFrom, mTo; // the ramp the wobble rides on
        std::function<ObjBase*(MetaGame*, Slots*)> mObject;
    } cases[] = {
        {"offer panel", 20, 0.3f, 1.0f, [](MetaGame* village, Slots*) { return village->mOffers[0].mPanel; }},
        {"spin button", 20, 0.3f, 1.0f, [](MetaGame*, Slots* machine) { return machine->mSpinButton; }},
        {"win sign", 40, 0.3f, 1.2f, [](MetaGame*, Slots* machine) { return machine->mWinSign; }},
        {"prize icon", 25, 0.3f, 4.0f, [](MetaGame*, Slots* machine) { return machine->mPrizeIcon; }},
    };
    Visit(20);
    mMachine = new Slots(mVillage.get());
    mMachine->SetParent(mVillage.get(), nullptr);
    mMachine->Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ObjBase* obj = c.mObject(mVillage.get(), mMachine);
        obj->Activate(obj, false);
        obj->PlaySequence(0);
        float above = -100, below = 100;
        for (int update = 0; update <= c.mLength; ++update)
        {
            Tick();
            // The key's progress is update / length (first update at 0);
            // the win sign's is eased (cubic), which the ramp follows.
            float a = (float)update / c.mLength;
            float t = std::string(c.mName) == "win sign" ? a * a * a : a;
            float ramp = c.mFrom + (c.mTo - c.mFrom) * t;
            float scale = obj->mParams[PARAM_SCALE_X] - obj->mBaseParams[PARAM_SCALE_X];
            above = std::max(above, scale - ramp);
            below = std::min(below, scale - ramp);
        }
        EXPECT_GT(above, 0.25f) << "the wobble shows above the ramp";
        EXPECT_LT(above, 0.5f) << "and stays a wobble";
        EXPECT_GT(below, -0.05f);
    }
}

TEST_F(VillageTrace, HintArrowVanishesAtOnceWhenDismissed)
{
    Visit(2);
    ObjBase* arrow = mVillage->mHintArrow;
    ASSERT_NE(arrow, nullptr);
    arrow->Activate(arrow, false);
    arrow->PlaySequence(0);
    Ticks(60);
    ASSERT_GT(arrow->mParams[PARAM_ALPHA], 0.8f);
    mVillage->DismissHintArrow();
    Tick();
    EXPECT_FLOAT_EQ(arrow->mParams[PARAM_ALPHA], 0) << "invisible at once";
    EXPECT_GT(arrow->mParams[PARAM_SCALE_X], 0.8f) << "while it shrinks";
}
