#include "game/bugs/BonusPloon.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/level/FillObj.h"
#include "game/level/GridCell.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

void BonusPloon::Init(int type)
{
    Bonus::Init(type);
    mReload = 120;
    Anim* strip = gBonusStrips.mPloon;
    mStrip = strip;
    mCap = new ObjBase();
    mCap->SetParent(this, nullptr);
    mCap->mStrip = strip;
    mCap->SetParam(PARAM_FRAME, 1);
    mCap->SetParam(PARAM_DEPTH, 2);

    mHeldSequence = AddHeldSequence(strip, 0.75f, 1, 1, 0.75f, 1, 1);
    KeyFrame* glide = GlideKey(40, 1, 0.75f, 1, true);
    KeyFrame* settle = MakeKey(5, 5,
                               {{PARAM_ALPHA, 1, kToNext},
                                {PARAM_SCALE_X, 1.02f, kToNext},
                                {PARAM_SCALE_Y, 1.02f, kToNext},
                                {PARAM_SPEED, 0, kHold}},
                               strip);
    KeyFrame* stand = MakeKey(10, 0, {{PARAM_ALPHA, 1, kHold}, {PARAM_SCALE_X, 1, kHold}, {PARAM_SCALE_Y, 1, kHold}}, strip);
    mDropSequence = AddKeySequence(this, {glide, settle, stand}, stand);
    KeyFrame* fade =
        MakeKey(20, 0, {{PARAM_ALPHA, 1, kToNext}, {PARAM_SCALE_X, 1, kToNext}, {PARAM_SCALE_Y, 1, kToNext}}, strip);
    KeyFrame* gone = MakeKey(1, 8, {{PARAM_ALPHA, 0, kHold}, {PARAM_SCALE_X, 0, kHold}, {PARAM_SCALE_Y, 0, kHold}}, strip);
    mLeaveSequence = AddKeySequence(this, {fade, gone});

    mBall = new ObjBase();
    mBall->SetParent(this, nullptr);
    mBall->mStrip = gBonusStrips.mPloonBall;
    mBall->SetEventTarget(this);
    mBall->SetParam(PARAM_DEPTH, 1);
    KeyFrame* mouth = MakeKey(1, 0, {{PARAM_X, 24, kHold}});
    AddKeySequence(mBall, {MakeKey(10, 0, {{PARAM_X, 0, kHold}}), mouth}, mouth);
    AddKeySequence(mBall, {MakeKey(300, 0, {{PARAM_X, 24, kToNext}}), MakeKey(1, 7, {{PARAM_X, 1920, kHold}})});
    mBall->Deactivate(mBall);
}

void BonusPloon::Use()
{
    SetCaption("PLOON");
    Bonus::Use();
    mAngle = 0;
    mMode = PLOON_HELD;
    BugObj::RequestSound(49, 0);
    HoldOnMonkey(64, 0, 1, 1, mHeldSequence);
    mCap->Activate(mCap, false);
}

bool BonusPloon::Deploy() { return DropOnField(52, 13.1f, mDropSequence); }

void BonusPloon::ReloadBall()
{
    mBall->PlaySequence(0);
    mBall->Activate(mBall, false);
}

void BonusPloon::OnSequenceEvent(ObjBase* source)
{
    int event = source != nullptr && source->mCurrentKeyFrame != nullptr ? source->mCurrentKeyFrame->mEventId : 0;
    if (source == this && event == 5)
    {
        SetParam(PARAM_HEADING, 0);
        mMode = PLOON_RELOADING;
        ReloadBall();
    }
    else if (source == mBall && event == 7)
    {
        mReload = 64;
        mMode = PLOON_RELOADING;
        ReloadBall();
    }
    else if (source == this && event == 8)
        Reset();
    else
        Bonus::OnSequenceEvent(source);
}

float BonusPloon::AngleTo(const BugObj* bug, bool forward) const
{
    float dy = mScreenY - bug->ScreenY(), dx = bug->ScreenX() - mScreenX;
    return forward ? FAtan2Fwd(dy, dx) : FAtan2(dy, dx);
}

bool BonusPloon::Update()
{
    if (!Bonus::Update())
        return false;
    float distance = 0;
    switch (mMode)
    {
    case PLOON_RELOADING:
        if (--mReload < 1)
        {
            mReload = 120;
            mMode = PLOON_TRACKING;
        }
        if (BugObj* bug = BugObj::FindNearest(mScreenX, mScreenY, &distance))
            mAngle = (AngleTo(bug, false) + 30 * mAngle) / 31;
        break;
    case PLOON_TRACKING:
    {
        if (BugObj* bug = BugObj::FindNearest(mScreenX, mScreenY, &distance))
        {
            mAngle = (AngleTo(bug, false) + 29 * mAngle) / 30;
            if (distance > 64 && distance < 216 && bug->mAlive)
            {
                mAngle = AngleTo(bug, true);
                mBall->mSequences[1]->mFirst->SetLength(200);
                BugObj::RequestSound(51, 0);
                mBall->PlaySequence(1);
                mMode = PLOON_BALL_OUT;
            }
        }
        mSpare1 = (int)((mParams[PARAM_X] + 15.5f) / 31);
        mSpare2 = (int)((mParams[PARAM_Y] + 15.5f) / 31);
        if (IsOnGrid(mSpare1, mSpare2))
        {
            FillObj* fill = CellAt(mSpare1, mSpare2).fill;
            if (fill != nullptr && fill->IsQueued())
                Stop();
        }
        break;
    }
    case PLOON_BALL_OUT:
        if (BugObj::KillFirstNear(mBall->mScreenX, mBall->mScreenY, 40) != nullptr)
        {
            BugObj::RequestSound(50, 0);
            mReload = 64;
            mMode = PLOON_RELOADING;
            ReloadBall();
        }
        break;
    default: break;
    }
    if (mMode != PLOON_HELD)
    {
        mParams[PARAM_ROTATION] = mAngle;
        UpdateWorld();
    }
    return true;
}

void BonusPloon::Stop()
{
    // A fade under way runs to its end.
    if (mLeaveSequence >= 0 && mCurrentSequence == mSequences[mLeaveSequence])
        return;
    PlaySequence(mLeaveSequence);
}

bool BonusPloon::OnBugsCleared()
{
    Stop();
    return true;
}

void BonusPloon::Reset()
{
    mBall->SetParam(PARAM_X, 0);
    mBall->SetParam(PARAM_Y, 0);
    mBall->Deactivate(mBall);
    ReleaseIfHeld();
    mCap->Deactivate(mCap);
    Bonus::Reset();
    mMode = PLOON_HELD;
    mReload = 120;
}
