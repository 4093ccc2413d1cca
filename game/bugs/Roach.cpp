#include "game/bugs/Roach.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"

namespace
{
const float kWaggle = 0.10471976f; // 6 degrees
const float kDegree = 3.1415927f / 180.0f;
} // namespace

Anim* Roach::sStrip = nullptr;

void Roach::LoadImages() { sStrip = LoadBugStrip("images/cockroach_walk", 96, 64, 28); }

Roach::Roach()
{
    mStrip = sStrip;
    mWalkKeys[0] = MakeKey(10, 0,
                           {{PARAM_X, 0, kToNext}, {PARAM_Y, 0, kToNext}, {PARAM_ROTATION, -kWaggle, kToNext},
                            {PARAM_FRAME, 0, kToNext}});
    mWalkKeys[1] = MakeKey(1, 1, {{PARAM_ROTATION, kWaggle, kToNext}, {PARAM_FRAME, 28, kToNext}});
    mWalkSequence = AddKeySequence(this, {mWalkKeys[0], mWalkKeys[1]}, mWalkKeys[0]);
    mDanceKeys[0] = MakeKey(800, 0, {{PARAM_ROTATION, 0, kToNext}});
    mDanceKeys[1] = MakeKey(75, 0, {{PARAM_ROTATION, 2 * 3.1415927f, kToNext}}, nullptr, 1);
    mDanceSequence = AddKeySequence(this, {mDanceKeys[0], mDanceKeys[1], MakeKey(0, 5, {{PARAM_ROTATION, 0, kToNext}})});
    PlaySequence(mWalkSequence);
    Activate(this, false);
}

void Roach::Walk()
{
    SetParam(PARAM_FRAME, 0);
    PlaySequence(mWalkSequence);
}

void Roach::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    int id = source->mCurrentKeyFrame->mEventId;
    if (id == 1)
    {
        bool leaning = mParams[PARAM_ROTATION] < 0;
        SetKeyValue(mWalkKeys[0], PARAM_ROTATION, leaning ? -kWaggle : kWaggle);
        SetKeyValue(mWalkKeys[1], PARAM_ROTATION, leaning ? kWaggle : -kWaggle);
        Walk();
    }
    else if (id == 5)
    {
        Walk();
    }
}

void Roach::Command(int code, int a, int b)
{
    BugImg::Command(code, a, b);
    if (code == 100)
    {
        SetKeyLength(mDanceKeys[0], a);
        SetKeyValue(mDanceKeys[1], PARAM_ROTATION, 3.0f * a * kDegree);
        PlaySequence(mDanceSequence);
    }
    else if (code == 101)
    {
        SetKeyLength(mDanceKeys[0], 0);
        SetKeyLength(mDanceKeys[1], 0);
        Walk();
    }
}
