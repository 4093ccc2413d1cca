#include "game/bugs/BugImg.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/Anim.h"

Anim* BugImg::sStarsStrip = nullptr;
Anim* BugImg::sRingStrip = nullptr;

Anim* LoadBugStrip(const char* name, int cellW, int cellH, int frames)
{
    return LoadAnim(name, 2, false, cellW, cellH, frames, false);
}

void BugImg::LoadImages()
{
    sStarsStrip = LoadBugStrip("images/spinstars", 60, 28, 24);
    sRingStrip = LoadBugStrip("images/monkey_shock_ring", 0, 0, 1);
}

BugImg::BugImg()
{
    mStars = new ObjBase();
    mStars->SetParent(this, nullptr);
    mStars->mStrip = sStarsStrip;
    mStars->SetParam(PARAM_ALPHA, 0);
    mStars->SetParam(PARAM_Y, -32);
    mStars->SetParamInt(PARAM_DEPTH, 5);
    ParamKey turn = Count(PARAM_FRAME, 30, 24);
    mStarsSequence = AddKeySequence(mStars, {MakeKey(5, 0, {{PARAM_ALPHA, 0, kToNext}, turn}),
                                             MakeKey(235, 0, {{PARAM_ALPHA, 1, kHold}, turn}),
                                             MakeKey(10, 0, {{PARAM_ALPHA, 1, kToNext}, turn}),
                                             MakeKey(1, 0, {{PARAM_ALPHA, 0, kHold}, turn})});

    mRing = new ObjBase();
    mRing->SetParent(this, nullptr);
    mRing->mStrip = sRingStrip;
    mRing->SetParam(PARAM_ALPHA, 0.8f);
    mRing->SetParamInt(PARAM_DEPTH, 5);
    mRing->SetParam(PARAM_SCALE_X, 0.5f);
    mRing->SetParam(PARAM_SCALE_Y, 0.5f);
    mRingSequence = AddKeySequence(
        mRing, {MakeKey(200, 0,
                        {{PARAM_OFFSET_X, 0, MOD_RANDOM, 2, -1, 1}, {PARAM_OFFSET_Y, 0, MOD_RANDOM, 2, -1, 1},
                         {PARAM_ROTATION, 268.7807f, kToNext}}),
                MakeKey(1, 0, {})});
}

void BugImg::Command(int code, int, int)
{
    ObjBase* child = code == 102 ? mStars : (code == 104 ? mRing : nullptr);
    if (!child)
        return;
    child->Activate(child, false);
    child->PlaySequence(0);
}
