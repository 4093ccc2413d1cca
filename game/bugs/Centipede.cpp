#include "game/bugs/Centipede.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"

namespace
{
const float kQuarter = 0.7853982f; // 45 degrees

KeyFrame* RollKey(int eventId, float y, float depth, float rotation, float frame, Anim* strip = nullptr)
{
    return MakeKey(45, eventId,
                   {{PARAM_Y, y, kToNext}, {PARAM_DEPTH, depth, kToNext}, {PARAM_ROTATION, rotation, kToNext},
                    {PARAM_FRAME, frame, kToNext}},
                   strip);
}
} // namespace

Anim* Centipede::sHead = nullptr;
Anim* Centipede::sBody = nullptr;
Anim* Centipede::sTail = nullptr;

void Centipede::LoadImages()
{
    sHead = LoadBugStrip("images/centipede_head", 65, 63, 90);
    sBody = LoadBugStrip("images/centipede_body", 43, 49, 90);
    sTail = LoadBugStrip("images/centipede_tail", 37, 33, 90);
}

Centipede::Centipede(int segmentKind)
{
    Anim* strip = segmentKind == 0 ? sHead : (segmentKind == 2 ? sTail : sBody);
    if (segmentKind == 0)
    {
        SetParam(PARAM_OFFSET_X, 7);
        SetParam(PARAM_OFFSET_Y, -4);
    }
    KeyFrame* walk = MakeKey(60, 0,
                             {{PARAM_X, 0, kToNext}, {PARAM_Y, 0, kToNext}, {PARAM_DEPTH, 2, kToNext},
                              Count(PARAM_FRAME, 30, 29)},
                             strip);
    mWalkSequence = AddKeySequence(this, {walk}, walk);

    mRollFirstSequence = AddKeySequence(
        this, {RollKey(0, 0, 2, 0, 30), RollKey(0, 12, 0, -kQuarter, 38), RollKey(0, 24, -6, 0, 46),
               RollKey(0, 12, -12, kQuarter, 53), RollKey(1, 0, -12, 0, 59)});
    KeyFrame* last = RollKey(2, 0, 2, 0, 90);
    mRollSecondSequence = AddKeySequence(
        this, {RollKey(0, 0, -12, 0, 60), RollKey(0, -12, -12, kQuarter, 68), RollKey(0, -24, -6, 0, 76),
               RollKey(0, -12, 0, -kQuarter, 83), last},
        last);

    SetParam(PARAM_FRAME, 0);
    PlaySequence(mWalkSequence);
    Activate(this, false);
}

void Centipede::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 1: PlaySequence(mRollSecondSequence); break;
    case 2:
        SetParam(PARAM_FRAME, 0);
        PlaySequence(mWalkSequence);
        break;
    default: break;
    }
}

void Centipede::Command(int code, int a, int b)
{
    if (code == 110)
        PlaySequence(mRollFirstSequence);
    else if (code == 111)
        PlaySequence(mRollSecondSequence);
    else
        BugImg::Command(code, a, b);
}
