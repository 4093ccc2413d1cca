#include "game/bugs/Caterpillar.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"

namespace
{
const float kTilt = 0.43633232f; // 25 degrees
}

Anim* Caterpillar::sHead = nullptr;
Anim* Caterpillar::sBody = nullptr;

void Caterpillar::LoadImages()
{
    sHead = LoadBugStrip("images/caterpillar_head", 36, 45, 30);
    sBody = LoadBugStrip("images/caterpillar_body", 36, 36, 30);
}

Caterpillar::Caterpillar(int segmentKind)
{
    Anim* strip = segmentKind == 0 ? sHead : sBody;
    mWalkKeys[0] = MakeKey(25, 0,
                           {{PARAM_X, 0, kToNext}, {PARAM_Y, -28, kToNext}, {PARAM_ROTATION, 0, kToNext},
                            {PARAM_FRAME, 0, kToNext}},
                           strip);
    mWalkKeys[1] = MakeKey(55, 0, {{PARAM_X, -8, kToNext}, {PARAM_Y, -28, kToNext}, {PARAM_FRAME, 15, kToNext}});
    mWalkKeys[2] = MakeKey(1, 1, {{PARAM_X, 0, kToNext}, {PARAM_Y, -28, kToNext}, {PARAM_FRAME, 0, kToNext}});
    mWalkSequence = AddKeySequence(this, {mWalkKeys[0], mWalkKeys[1], mWalkKeys[2]}, mWalkKeys[0]);

    mFromBelowSequence = AddKeySequence(
        this, {MakeKey(64, 0, {{PARAM_Y, -25, kToNext}, {PARAM_FRAME, 16, kToNext}}),
               MakeKey(64, 4,
                       {{PARAM_X, 8, kToNext}, {PARAM_Y, 0, kToNext}, {PARAM_ROTATION, -kTilt, kToNext},
                        {PARAM_FRAME, 29, kToNext}}),
               MakeKey(1, 2, {{PARAM_Y, 25, kToNext}, {PARAM_FRAME, 16, kToNext}})});
    mFromAboveSequence = AddKeySequence(
        this, {MakeKey(64, 0, {{PARAM_Y, 25, kToNext}, {PARAM_FRAME, 16, kToNext}}),
               MakeKey(64, 4,
                       {{PARAM_X, -8, kToNext}, {PARAM_Y, 0, kToNext}, {PARAM_ROTATION, kTilt, kToNext},
                        {PARAM_FRAME, 29, kToNext}}),
               MakeKey(1, 3, {{PARAM_Y, -25, kToNext}, {PARAM_FRAME, 16, kToNext}})});
    PlaySequence(mWalkSequence);
    Activate(this, false);
}

void Caterpillar::WalkOn(float side)
{
    SetParam(PARAM_FRAME, 0);
    SetKeyValue(mWalkKeys[0], PARAM_Y, side);
    SetKeyValue(mWalkKeys[1], PARAM_Y, side * 28 / 25);
    SetKeyValue(mWalkKeys[2], PARAM_Y, side);
    PlaySequence(mWalkSequence);
}

void Caterpillar::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 1:
        SetParam(PARAM_FRAME, 0);
        if (mSwitchRequested)
        {
            mSwitchRequested = false;
            PlaySequence(mParams[PARAM_Y] >= 0 ? mFromAboveSequence : mFromBelowSequence);
        }
        else
        {
            PlaySequence(mWalkSequence);
        }
        break;
    case 2: WalkOn(25); break;
    case 3: WalkOn(-25); break;
    case 4: SetParam(PARAM_SCALE_Y, -mBaseParams[PARAM_SCALE_Y]); break;
    default: break;
    }
}

void Caterpillar::Command(int code, int a, int b)
{
    if (code == 106)
        mSwitchRequested = true;
    else if (code != 100 && code != 101)
        BugImg::Command(code, a, b);
}
