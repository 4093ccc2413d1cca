#include "game/level/Pea.h"

#include <cmath>

#include "game/bugs/BugImg.h"
#include "game/bugs/BugObj.h"
#include "game/level/KeyScript.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/SoundQueue.h"

namespace
{
// Distance tests and targets use the screen position of the bug's sprite.
ObjBase* Body(BugObj* bug)
{
    return bug->mSprite != nullptr ? static_cast<ObjBase*>(bug->mSprite) : bug;
}
}

Pea::Pea()
{
    SetParent(gSceneRoot, nullptr);
    mStrip = gParticleStrip;
    SetParam(PARAM_FRAME, 6);
    CreateEffectSet();
    mEffectSet->CreatePreset7(-0.5f, 64);
    KeyFrame* rest = KeyScript::Frame(10);
    KeyScript::Set(rest, PARAM_X, 0);
    KeyScript::Set(rest, PARAM_Y, 0);
    KeyScript::Add(this, {rest}, 0);
    mFlightKey = KeyScript::Frame(999);
    KeyScript::Lerp(mFlightKey, PARAM_X, 0);
    KeyScript::Lerp(mFlightKey, PARAM_Y, 0);
    mArrivalKey = KeyScript::Frame(1, 99);
    KeyScript::Set(mArrivalKey, PARAM_X, 0);
    KeyScript::Set(mArrivalKey, PARAM_Y, 0);
    KeyScript::Add(this, {mFlightKey, mArrivalKey}, -1);
    PlaySequence(0);
    Deactivate(this);
}

Pea::~Pea() {}

void Pea::Launch(Pea* pea, float x, float y)
{
    if (pea == nullptr)
        return;
    pea->mTarget = nullptr;
    if (pea->IsActive())
        return;
    pea->mTarget = BugObj::PickRandomTarget();
    pea->Activate(pea, false);
    pea->UpdateWorld();
    pea->mFlightKey->mValues[PARAM_X] = x;
    pea->mFlightKey->mValues[PARAM_Y] = y;
    float dx, dy;
    if (pea->mTarget != nullptr)
    {
        dx = Body(pea->mTarget)->mScreenX;
        dy = Body(pea->mTarget)->mScreenY;
    }
    else
    {
        dx = -960;
        dy = (float)((int)(GameRandom() % 601) - 300);
    }
    float distance = std::sqrt((dx - x) * (dx - x) + (dy - y) * (dy - y));
    int length = (int)(distance / 550);
    pea->mFlightKey->SetLength(length > 40 ? length : 40);
    pea->mArrivalKey->mValues[PARAM_X] = dx;
    pea->mArrivalKey->mValues[PARAM_Y] = dy;
    pea->PlaySequence(1);
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->Request(1, (int)(GameRandom() % 3), false);
}

bool Pea::Update()
{
    ObjBase::Update();
    if (gFrameCounter % 3 == 0 && mEffectSet != nullptr)
        mEffectSet->FirePreset7(0, 0);
    // A bug deleted during the flight (carried off, at the end of its death
    // or leave, or with its board) is let go: the dart lands where it last
    // saw it.
    if (!BugObj::IsRegistered(mTarget))
        mTarget = nullptr;
    if (mTarget != nullptr)
    {
        // The dart homes in on the bug's latest position.
        mArrivalKey->mValues[PARAM_X] = Body(mTarget)->mScreenX;
        mArrivalKey->mValues[PARAM_Y] = Body(mTarget)->mScreenY;
    }
    return true;
}

void Pea::OnSequenceEvent(ObjBase* source)
{
    if (source != this || mCurrentKeyFrame == nullptr || mCurrentKeyFrame->mEventId != 99)
        return;
    if (BugObj::IsRegistered(mTarget))
    {
        mTarget->MarkForRavuvo();
        mTarget->Kill(true, true, false);
    }
    mTarget = nullptr;
    SetParam(PARAM_X, 0);
    SetParam(PARAM_Y, 0);
    PlaySequence(0);
    Deactivate(this);
}
