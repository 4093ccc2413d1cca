#include "game/bugs/BonusMine.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/StarStream.h"

void BonusMine::Init(int type)
{
    Bonus::Init(type);
    Anim* strip = gBonusStrips.mMine;
    mStrip = strip;
    mHeldSequence = AddHeldSequence(strip, 1, 1, 1, 1, 1, 1);
    KeyFrame* glide = GlideKey(40, 1, 1, 1);
    KeyFrame* settle =
        MakeKey(5, 5, {{PARAM_SCALE_X, 1.1f, kToNext}, {PARAM_SCALE_Y, 1.1f, kToNext}, {PARAM_SPEED, 0, kHold}}, strip);
    KeyFrame* lie = MakeKey(10, 0, {{PARAM_SCALE_X, 1, kHold}, {PARAM_SCALE_Y, 1, kHold}}, strip);
    mDropSequence = AddKeySequence(this, {glide, settle, lie}, lie);
    auto scaleKey = [strip](int length, int event, float scale) {
        return MakeKey(length, event, {{PARAM_SCALE_X, scale, kToNext}, {PARAM_SCALE_Y, scale, kToNext}}, strip);
    };
    mFuseSequence = AddKeySequence(this, {scaleKey(12, 0, 1), scaleKey(5, 0, 1.1f), scaleKey(1, 7, 0)});
    mAfterBlastSequence = AddKeySequence(this, {NewKey(340), NewKey(1, 8)});
    for (StarStream*& stream : mStreams)
    {
        stream = new StarStream(4);
        stream->SetParent(this, nullptr);
    }
}

void BonusMine::Use()
{
    SetCaption("CLICK TO DROP MINE");
    Bonus::Use();
    HoldOnMonkey(64, 0, 1, 1, mHeldSequence);
}

bool BonusMine::Deploy() { return DropOnField(70, 13.1f, mDropSequence); }

bool BonusMine::Update()
{
    if (!Bonus::Update())
        return false;
    HoldRotationAtZero();
    if (mArmed && BugObj::KillFirstNear(mScreenX, mScreenY, 70) != nullptr)
        PlaySequence(mFuseSequence);
    return true;
}

void BonusMine::OnSequenceEvent(ObjBase* source)
{
    int event = source != nullptr && source->mCurrentKeyFrame != nullptr ? source->mCurrentKeyFrame->mEventId : 0;
    if (source != this)
        event = 0;
    switch (event)
    {
    case 5: mArmed = true; break;
    case 7:
        SetHidden(true);
        SetParam(PARAM_SCALE_X, 1);
        SetParam(PARAM_SCALE_Y, 1);
        BugObj::KillAllNear(mScreenX, mScreenY, 256);
        BugObj::RequestSound(73, 0);
        for (int i = 0; i < kStreams; ++i)
            StarStream::Launch(mStreams[i], 0, 0, 10 * i);
        PlaySequence(mAfterBlastSequence);
        mArmed = false;
        break;
    case 8: Reset(); break;
    default: Bonus::OnSequenceEvent(source); break;
    }
}

void BonusMine::Reset()
{
    mArmed = false;
    ReleaseIfHeld();
    Bonus::Reset();
    // Stars still flying when the level ended would fly on at the next use.
    for (StarStream* stream : mStreams)
        stream->Deactivate(stream);
}
