#include "game/bugs/Rolly.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"

Anim* Rolly::sStrip = nullptr;

void Rolly::LoadImages() { sStrip = LoadBugStrip("images/rolypoly", 96, 79, 60); }

Rolly::Rolly()
{
    KeyFrame* walk = MakeKey(80, 0, {{PARAM_X, 0, kToNext}, {PARAM_Y, -32, kToNext}, {PARAM_FRAME, 0, kToNext}}, sStrip);
    mWalkSequence = AddKeySequence(this, {walk, MakeKey(1, 1, {{PARAM_FRAME, 29, kToNext}})}, walk);
    mCurlSequence = AddKeySequence(this, {MakeKey(50, 0, {{PARAM_Y, -32, kToNext}, {PARAM_FRAME, 30, kToNext}}),
                                          MakeKey(50, 0, {{PARAM_Y, -28, kToNext}, {PARAM_FRAME, 40, kToNext}}),
                                          MakeKey(1, 2, {{PARAM_Y, -26, kToNext}, {PARAM_FRAME, 50, kToNext}})});
    KeyFrame* roll = MakeKey(20, 0, {{PARAM_X, 0, kToNext}, {PARAM_Y, -30, kToNext}, {PARAM_FRAME, 0, kToNext}});
    mRollSequence = AddKeySequence(this, {roll, MakeKey(1, 3, {{PARAM_FRAME, 8, kToNext}})}, roll);
    mUncurlSequence = AddKeySequence(this, {MakeKey(50, 0, {{PARAM_Y, -32, kToNext}, {PARAM_FRAME, 20, kToNext}}),
                                            MakeKey(50, 0, {{PARAM_Y, -31, kToNext}, {PARAM_FRAME, 10, kToNext}}),
                                            MakeKey(1, 4, {{PARAM_Y, -30, kToNext}, {PARAM_FRAME, 0, kToNext}})});
    PlaySequence(mWalkSequence);
    Activate(this, false);
}

void Rolly::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 2:
    case 3:
        SetParam(PARAM_FRAME, 51);
        PlaySequence(mRollSequence);
        break;
    case 1:
    case 4:
    case 5:
        SetParam(PARAM_FRAME, 0);
        PlaySequence(mWalkSequence);
        break;
    default: break;
    }
}

void Rolly::Command(int code, int a, int b)
{
    if (code >= 104 && code <= 106)
        BugImg::Command(code, a, b);
    else if (code == 107)
        PlaySequence(mCurlSequence);
    else if (code == 108)
    {
        SetParam(PARAM_FRAME, 30);
        PlaySequence(mUncurlSequence);
    }
}
