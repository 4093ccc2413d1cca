#include "game/bugs/BonusBomb.h"

#include <cmath>

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"

void BonusBomb::Init(int type)
{
    mThrown = false;
    Bonus::Init(type);
    Anim* strip = gBonusStrips.mCocoBomb;
    mStrip = strip;
    mHeldSequence = AddHeldSequence(strip, 1, 1, 1, 1, 1, 1);
    KeyFrame* glide = GlideKey(40, 1, 1, 1);
    KeyFrame* swell = MakeKey(40, 0, {{PARAM_SCALE_X, 1, kToNext}, {PARAM_SCALE_Y, 1, kToNext}, {PARAM_SPEED, 0, kHold}}, strip);
    KeyFrame* shrink = MakeKey(5, 6, {{PARAM_SCALE_X, 1.3f, kToNext}, {PARAM_SCALE_Y, 1.3f, kToNext}}, strip);
    KeyFrame* gone = MakeKey(1, 5, {{PARAM_ALPHA, 0, kHold}, {PARAM_SCALE_X, 0, kHold}, {PARAM_SCALE_Y, 0, kHold}}, strip);
    mThrowSequence = AddKeySequence(this, {glide, swell, shrink, gone, NewKey(150), NewKey(1, 8)});
    BuildDebris();
}

void BonusBomb::BuildDebris()
{
    const float kDegree = 3.14159265f / 180;
    for (ObjBase*& drop : mDebris)
    {
        drop = new ObjBase();
        drop->SetParent(this, nullptr);
        drop->mStrip = gBonusStrips.mMilkDrop;
        drop->SetParam(PARAM_ALPHA, 0);
        drop->SetParam(PARAM_SCALE_X, 0);
        drop->SetParam(PARAM_SCALE_Y, 0);
        float c = (GameRandom() % 360u) * kDegree;
        float v = ((GameRandom() % 13u) + 18) / 10.0f;
        int length = (int)(GameRandom() % 31u) + 40;
        KeyFrame* fly = MakeKey(length, 0,
                                {{PARAM_ALPHA, 0.5f, kToNext},
                                 {PARAM_SCALE_X, 0.7f, kToNext},
                                 {PARAM_SCALE_Y, 0.7f, kToNext},
                                 {PARAM_ROTATION, c, MOD_FACE_MOVEMENT}},
                                gBonusStrips.mMilkDrop);
        VelocityKeyed(fly, PARAM_X, 0, v * std::cos(c), 1, 0, 1);
        VelocityKeyed(fly, PARAM_Y, 0, v * std::sin(c), 1, -0.05f, 1);
        KeyFrame* fade = MakeKey(20, 0,
                                 {{PARAM_ALPHA, 0, kHold},
                                  {PARAM_SCALE_X, 0.3f, kHold},
                                  {PARAM_SCALE_Y, 0.3f, kHold}},
                                 gBonusStrips.mMilkDrop);
        AddKeySequence(drop, {fly, fade});
        drop->Deactivate(drop);
    }
}

void BonusBomb::Use()
{
    SetCaption("CLICK TO DROP COCOBOMB");
    Bonus::Use();
    HoldOnMonkey(64, 0, 5.5f, 1, mHeldSequence);
}

bool BonusBomb::Deploy()
{
    if (mBonusState != BONUS_HELD)
        return false;
    mThrown = true;
    return DropOnField(70, -1, mThrowSequence);
}

bool BonusBomb::Update()
{
    if (!Bonus::Update())
        return false;
    HoldRotationAtZero();
    return true;
}

void BonusBomb::OnSequenceEvent(ObjBase* source)
{
    int event = source != nullptr && source->mCurrentKeyFrame != nullptr ? source->mCurrentKeyFrame->mEventId : 0;
    if (source == this && event == 5)
    {
        SetHidden(true);
        BugObj::KillAllNear(mScreenX, mScreenY, 138);
        for (ObjBase* drop : mDebris)
        {
            drop->SetParam(PARAM_X, 0);
            drop->SetParam(PARAM_Y, 0);
            drop->PlaySequence(0);
            drop->Activate(drop, false);
        }
        BugObj::RequestSound(17, 0);
    }
    else if (source == this && event == 8)
        Reset();
    else
        Bonus::OnSequenceEvent(source);
}

void BonusBomb::Stop()
{
    // A thrown bomb finishes on its own.
    if (!mThrown)
        Reset();
}

void BonusBomb::Reset()
{
    ReleaseIfHeld();
    Bonus::Reset();
    mThrown = false;
    // Drops still flying when the level ended would fly on at the next use.
    for (ObjBase* drop : mDebris)
        drop->Deactivate(drop);
}
