#include "game/bugs/BonusCannon.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/shell/EffectSet.h"
#include "game/shell/KeyFrame.h"

void BonusCannon::Init(int type)
{
    Bonus::Init(type);
    mStopping = false;
    mCountDown = 0;
    SetCaption("CLICK TO FIRE CANNON");
    mStrip = gBonusStrips.mCannonBall;
    mHeldSequence = AddHeldSequence(mStrip, 1, 1, 1, 1, 1, 1);
    KeyFrame* flight = GlideKey(500, 8, 1, 1);
    flight->SetAction(KEY_ACTION_OFF_WINDOW, 0, 0);
    mFlightSequence =
        AddKeySequence(this, {flight, MakeKey(1, 2, {{PARAM_SPEED, 16, kHold}, {PARAM_SCALE_X, 1, kHold}, {PARAM_SCALE_Y, 1, kHold}})});

    mBarrel = new ObjBase();
    mBarrel->mStrip = gBonusStrips.mCannon;
    mBarrel->SetEventTarget(this);
    auto key = [this](int length, int event, float scale) {
        return MakeKey(length, event,
                       {{PARAM_SCALE_X, scale, kToNext}, {PARAM_SCALE_Y, scale, kToNext}, {PARAM_ALPHA, 1, kHold}},
                       mBarrel->mStrip);
    };
    KeyFrame* ready = key(10, 0, 1);
    AddKeySequence(mBarrel, {ready}, ready);
    AddKeySequence(mBarrel, {key(20, 0, 1), key(4, 0, 1.35f), key(50, 5, 1), key(10, 0, 1), key(500, 0, 0), key(1, 6, 0)});
    RestPosition();

    CreateEffectSet();
    mEffectSet->CreatePreset7(0.5f, 8);
    mEffectSet->CreatePreset13(0.5f);
}

void BonusCannon::RestPosition()
{
    SetParam(PARAM_X, 64);
    SetParam(PARAM_Y, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    SetParam(PARAM_ALPHA, 1);
    mBarrel->SetParent(this, nullptr);
    const float rest[][2] = {{PARAM_X, 0},        {PARAM_Y, 0},         {PARAM_OFFSET_Y, -8},
                             {PARAM_ROTATION, 0}, {PARAM_HEADING, 0},   {PARAM_DEPTH, 17},
                             {PARAM_SCALE_X, 0},  {PARAM_SCALE_Y, 0},   {PARAM_ALPHA, 0},
                             {PARAM_FRAME, 0}};
    // Scale and alpha rest at 0: the barrel's keys give the values shown.
    for (const auto& r : rest)
        mBarrel->SetParam((int)r[0], r[1]);
    mBarrel->Deactivate(mBarrel);
}

void BonusCannon::Use()
{
    // Reset empties the caption: the next level played in place shows it too.
    SetCaption("CLICK TO FIRE CANNON");
    Bonus::Use();
    HoldOnMonkey(64, 0, 5.5f, 1, mHeldSequence);
    mBarrel->PlaySequence(0);
    mBarrel->Activate(mBarrel, false);
}

bool BonusCannon::Deploy()
{
    if (mBonusState != BONUS_HELD)
        return false;
    mBonusState = BONUS_DEPLOYED;
    ReleaseIfHeld();
    float angle = AimHeading(mAimDirection);
    MoveToField(mBarrel);
    mBarrel->SetParam(PARAM_ROTATION, angle);
    mBarrel->UpdateWorld();
    mBarrel->PlaySequence(1);
    MoveToField(this);
    SetParam(PARAM_ROTATION, angle);
    SetParam(PARAM_HEADING, angle);
    UpdateWorld();
    BugObj::RequestSound(73, 0);
    return true;
}

void BonusCannon::OnSequenceEvent(ObjBase* source)
{
    int event = source != nullptr && source->mCurrentKeyFrame != nullptr ? source->mCurrentKeyFrame->mEventId : 0;
    if (source == mBarrel && event == 5)
    {
        const float puffs[][2] = {{32, 0}, {38, -8}, {48, -16}, {24, -16}, {38, -8}, {32, 0}};
        for (const auto& p : puffs)
            mEffectSet->FirePreset7(p[0], p[1]);
        PlaySequence(mFlightSequence);
    }
    else if (source == mBarrel && event == 6)
        RestPosition();
    else
        Bonus::OnSequenceEvent(source);
}

bool BonusCannon::Update()
{
    if (!Bonus::Update())
        return false;
    if (mBonusState == BONUS_DEPLOYED && BugObj::KillFirstNear(mScreenX, mScreenY, 32) != nullptr)
        mEffectSet->FirePreset13(0, 0);
    else if (mBonusState == BONUS_FINISHING && --mCountDown == 1)
        Reset();
    return true;
}

void BonusCannon::Stop()
{
    if (!IsActive() || mStopping)
        return;
    // The ball flies on without killing.
    mStopping = true;
    mBonusState = BONUS_FINISHING;
    mCountDown = 400;
}

void BonusCannon::Reset()
{
    RestPosition();
    ReleaseIfHeld();
    Bonus::Reset();
    mStopping = false;
}
