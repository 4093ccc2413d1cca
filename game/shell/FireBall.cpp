#include "game/shell/FireBall.h"

#include <cmath>

#include "game/bugs/BugObj.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/StarStream.h"

Anim* gFireBallStrip = nullptr;

namespace
{
const int kSequenceIdle = 0;
const int kSequenceFlight = 1;
const int kSequenceBurstWait = 2;
const int kEventArrival = 99;
const int kEventBurstOver = 100;
const int kSoundLaunch = 1;
const int kRedStars = 5;

// A key frame of seq keying one or two parameters (param1 -1: none) at 0.
KeyFrame* Frame(KeySequence* seq, int length, int param0, int param1, int kind, bool loops = false)
{
    KeyFrame* k = new KeyFrame();
    k->SetLength(length);
    k->AddParamKey(false, param0, 0, kind, 0, 0, 0, nullptr);
    if (param1 >= 0)
        k->AddParamKey(false, param1, 0, kind, 0, 0, 0, nullptr);
    seq->AddFrame(k, loops ? k : nullptr);
    return k;
}
} // namespace

FireBall::FireBall() : mTarget(nullptr), mFlightKey(nullptr), mArriveKey(nullptr), mBurst(false)
{
    mStrip = gFireBallStrip ? gFireBallStrip->AddRef() : nullptr;
    CreateEffectSet();
    mEffectSet->CreatePreset7(-0.5f, 64);

    KeySequence* idle = new KeySequence();
    Frame(idle, 10, PARAM_X, PARAM_Y, MOD_SET, true);
    AddSequence(idle, nullptr);

    KeySequence* flight = new KeySequence();
    mFlightKey = Frame(flight, 999, PARAM_X, PARAM_Y, MOD_INTERPOLATE);
    mArriveKey = Frame(flight, 1, PARAM_X, PARAM_Y, MOD_SET);
    mArriveKey->mEventId = kEventArrival;
    AddSequence(flight, nullptr);

    KeySequence* wait = new KeySequence();
    Frame(wait, 400, PARAM_SPEED, -1, MOD_SET);
    Frame(wait, 1, PARAM_SPEED, -1, MOD_SET)->mEventId = kEventBurstOver;
    AddSequence(wait, nullptr);
    PlaySequence(kSequenceIdle);

    for (StarStream*& stream : mStreams)
    {
        stream = new StarStream(kRedStars);
        stream->SetParent(this, nullptr);
    }
    Deactivate(this);
}

void FireBall::Launch(FireBall* ball, float x, float y)
{
    ball->mBurst = false;
    if (ball->mActive)
        return;
    ball->SetHidden(false);
    ball->mTarget = BugObj::PickRandomTarget();
    if (!ball->mTarget)
    {
        ball->Deactivate(ball);
        return;
    }
    float tx = ball->mTarget->mScreenX, ty = ball->mTarget->mScreenY;
    ball->Activate(ball, false);
    ball->UpdateWorld();
    ball->mFlightKey->mValues[PARAM_X] = x;
    ball->mFlightKey->mValues[PARAM_Y] = y;
    ball->SetParam(PARAM_ROTATION, FAtan2(y - ty, tx - x));
    float distance = std::sqrt((tx - x) * (tx - x) + (ty - y) * (ty - y));
    ball->mFlightKey->SetLength((int)std::fmax(distance / 400, 60));
    ball->mArriveKey->mValues[PARAM_X] = tx;
    ball->mArriveKey->mValues[PARAM_Y] = ty;
    ball->PlaySequence(kSequenceFlight);
    RequestEffectSound(kSoundLaunch, (int)(GameRandom() % 3));
}

bool FireBall::Update()
{
    bool result = ObjBase::Update();
    if (result && !mBurst && gFrameCounter % 3 == 0)
        mEffectSet->FirePreset7(0, 0);
    return result;
}

void FireBall::OnSequenceEvent(ObjBase* source)
{
    KeyFrame* k = source ? source->mCurrentKeyFrame : nullptr;
    if (!k || (gCurrentPlayer && gCurrentPlayer->mFillPercent >= Player::FillTarget()) || gLiveBugCount < 1)
        return;
    if (k->mEventId == kEventArrival)
    {
        // The bug may have gone (deleted) during the flight.
        if (BugObj::IsRegistered(mTarget))
        {
            mTarget->MarkForRavuvo();
            mTarget->Kill(true, true, false);
        }
        mTarget = nullptr;
        SetParam(PARAM_ROTATION, 0);
        SetParam(PARAM_HEADING, 0);
        for (StarStream* stream : mStreams)
            StarStream::Launch(stream, 0, 0, (int)(GameRandom() % 360));
        SetHidden(true);
        mBurst = true;
        PlaySequence(kSequenceBurstWait);
    }
    else if (k->mEventId == kEventBurstOver)
        Deactivate(this);
}

void LoadFireBallStrip()
{
    gFireBallStrip = LoadAnim("images/fireball", 2, false, 0, 0, 1, false);
}
