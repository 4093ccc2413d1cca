#include "game/bugs/BonusMissile.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/shell/EffectSet.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/StarStream.h"

void BonusMissile::Init(int type)
{
    mCountDown = 0;
    mFired = false;
    Bonus::Init(type);
    mStrip = gBonusStrips.mMissile;
    KeyFrame* halt = MakeKey(10, 0, {{PARAM_SPEED, 0, kHold}});
    mHaltSequence = AddKeySequence(this, {halt}, halt);
    mHeldSequence = AddHeldSequence(mStrip, 1, 1, 1, 1, 1, 1);
    KeyFrame* flight = GlideKey(500, 2, 1, 1);
    flight->SetAction(KEY_ACTION_OFF_WINDOW, 0, 0);
    mFlightSequence =
        AddKeySequence(this, {flight, MakeKey(1, 2, {{PARAM_SPEED, 64, kHold}, {PARAM_SCALE_X, 1, kHold}, {PARAM_SCALE_Y, 1, kHold}})});
    CreateEffectSet();
    mEffectSet->CreatePreset7(-0.5f, 64);
    for (StarStream*& stream : mStreams)
    {
        stream = new StarStream(1);
        stream->SetParent(this, nullptr);
    }
}

void BonusMissile::Use()
{
    SetCaption("CLICK TO SHOOT MISSILE");
    Bonus::Use();
    HoldOnMonkey(64, 0, 1, 1, mHeldSequence);
}

bool BonusMissile::Deploy()
{
    if (mBonusState != BONUS_HELD)
        return false;
    float x, y;
    PointAhead(49, &x, &y);
    if (BugObj::FindBugNear(x, y, 33) != nullptr)
        return false; // too close: the player keeps it
    mFired = true;
    BugObj::RequestSound(72, 0);
    ReleaseIfHeld();
    mBonusState = BONUS_DEPLOYED;
    MoveToField(this);
    float angle = AimHeading(mAimDirection);
    SetParam(PARAM_ROTATION, angle);
    SetParam(PARAM_HEADING, angle);
    UpdateWorld();
    PlaySequence(mFlightSequence);
    return true;
}

bool BonusMissile::Update()
{
    if (!Bonus::Update())
        return false;
    if (mBonusState == BONUS_DEPLOYED)
    {
        if (gFrameCounter % 4 == 0)
            mEffectSet->FirePreset7(0, 0);
        if (BugObj::KillFirstNear(mScreenX, mScreenY, 75) != nullptr)
        {
            for (int i = 0; i < kStreams; ++i)
                StarStream::Launch(mStreams[i], 0, 0, 36 * i);
            BugObj::KillAllNear(mScreenX, mScreenY, 128);
            mCountDown = 800;
            mBonusState = BONUS_FINISHING;
            PlaySequence(mHaltSequence);
            SetParam(PARAM_ROTATION, 0);
            SetParam(PARAM_HEADING, 0);
            SetHidden(true);
            BugObj::RequestSound(17, 0);
        }
    }
    else if (mBonusState == BONUS_FINISHING && --mCountDown == 1)
        Reset();
    return true;
}

void BonusMissile::Stop()
{
    // A launched missile flies on.
    if (!IsActive() || mFired)
        return;
    mFired = true;
    mBonusState = BONUS_FINISHING;
    mCountDown = 400;
}

void BonusMissile::Reset()
{
    ReleaseIfHeld();
    Bonus::Reset();
    mFired = false;
    mCountDown = 0;
    // Stars still flying when the level ended would fly on at the next use.
    for (StarStream* stream : mStreams)
        stream->Deactivate(stream);
}
