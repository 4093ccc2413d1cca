#include "game/bugs/SideWalker.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"

namespace
{
const float kTilt = 0.43633232f; // 25 degrees
}

SideWalker::SideWalker(Anim* walk, Anim* turn, Anim* dance, int switchFrames)
{
    mWalkKeys[0] = MakeKey(80, 0,
                           {{PARAM_X, 0, kToNext}, {PARAM_Y, -32, kToNext}, {PARAM_ROTATION, 0, kToNext},
                            {PARAM_FRAME, 0, kToNext}},
                           walk);
    mWalkKeys[1] = MakeKey(1, 1,
                           {{PARAM_X, 0, kToNext}, {PARAM_Y, -32, kToNext}, {PARAM_ROTATION, 0, kToNext},
                            {PARAM_FRAME, 29, kToNext}});
    mWalkSequence = AddKeySequence(this, {mWalkKeys[0], mWalkKeys[1]}, mWalkKeys[0]);

    mFromBelowSequence = AddKeySequence(
        this, {MakeKey(switchFrames, 0, {{PARAM_Y, -32, kToNext}, {PARAM_FRAME, 0, kToNext}}, turn),
               MakeKey(switchFrames, 4,
                       {{PARAM_X, 0, kToNext}, {PARAM_Y, 0, kToNext}, {PARAM_ROTATION, -kTilt, kToNext},
                        {PARAM_FRAME, 29, kToNext}}),
               MakeKey(1, 2, {{PARAM_Y, 32, kToNext}, {PARAM_FRAME, 0, kToNext}})});
    mFromAboveSequence = AddKeySequence(
        this, {MakeKey(switchFrames, 0, {{PARAM_Y, 32, kToNext}, {PARAM_FRAME, 0, kToNext}}, turn),
               MakeKey(switchFrames, 4,
                       {{PARAM_X, 0, kToNext}, {PARAM_Y, 0, kToNext}, {PARAM_ROTATION, kTilt, kToNext},
                        {PARAM_FRAME, 29, kToNext}}),
               MakeKey(1, 3, {{PARAM_Y, -32, kToNext}, {PARAM_FRAME, 0, kToNext}})});

    mDanceKey = MakeKey(800, 0, {Swing(PARAM_FRAME, 50, 30, 11)}, dance);
    mDanceSequence = AddKeySequence(
        this, {mDanceKey, MakeKey(75, 0, {{PARAM_FRAME, 0, kToNext, 0, 0, 0, true}}),
               MakeKey(0, 5, {{PARAM_FRAME, 0, kToNext}})});

    PlaySequence(mWalkSequence);
    Activate(this, false);
}

void SideWalker::WalkOn(float side)
{
    SetParam(PARAM_FRAME, 0);
    SetKeyValue(mWalkKeys[0], PARAM_Y, side);
    SetKeyValue(mWalkKeys[1], PARAM_Y, side);
    PlaySequence(mWalkSequence);
    OnSwitchDone();
}

void SideWalker::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 1:
        SetParam(PARAM_FRAME, 0);
        if (mSwitchRequested)
        {
            mWalking = false;
            mSwitchRequested = false;
            PlaySequence(mParams[PARAM_Y] < 0 ? mFromBelowSequence : mFromAboveSequence);
        }
        else
        {
            PlaySequence(mWalkSequence);
            mWalking = true;
        }
        break;
    case 2: WalkOn(32); break;
    case 3: WalkOn(-32); break;
    case 4: SetParam(PARAM_SCALE_Y, -mBaseParams[PARAM_SCALE_Y]); break;
    case 5:
        SetParam(PARAM_FRAME, 0);
        PlaySequence(mWalkSequence);
        break;
    default: break;
    }
}

bool SideWalker::Update()
{
    bool result = ObjBase::Update();
    if (mRequestedDance > 0 && mWalking)
    {
        SetKeyLength(mDanceKey, mRequestedDance);
        PlaySequence(mDanceSequence);
        mWalking = false;
        mRequestedDance = 0;
    }
    return result;
}

void SideWalker::Command(int code, int a, int b)
{
    BugImg::Command(code, a, b);
    switch (code)
    {
    case 100: mRequestedDance = a; break;
    case 101: SetKeyLength(mDanceKey, 0); break;
    case 106:
        mWalking = false;
        mSwitchRequested = true;
        break;
    default: break;
    }
}
