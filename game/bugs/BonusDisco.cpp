#include "game/bugs/BonusDisco.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/shell/KeyFrame.h"

// A disco deleted with its level (the program closed mid-level) takes its
// loop sound and its banana kills with it.
BonusDisco::~BonusDisco()
{
    if (mSoundOn)
        StopLoopSound(90);
    if (IsActive())
        BugObj::SetDiscoFlag(false);
}

void BonusDisco::Init(int type)
{
    Bonus::Init(type);
    mDimmed = false;
    mCountDown = -99;
    mFinishing = mLooping = mEndRequested = mSoundOn = false;
    BuildSequences();
}

void BonusDisco::BuildSequences()
{
    Anim* strip = gBonusStrips.mDiscoBall;
    auto key = [strip](int length, int event, float y, int yKind) {
        return MakeKey(length, event, {{PARAM_Y, y, yKind}, Count(PARAM_FRAME, 33, 6)}, strip);
    };
    KeyFrame* enter = key(200, 0, -300, kToNext);
    Keyed(enter, PARAM_ROTATION, 0, kHold);
    mEnterSequence = AddKeySequence(this, {enter, key(1, 4, -20, kHold)});
    KeyFrame* loop = key(33, 0, -20, kHold);
    mLoopSequence = AddKeySequence(this, {loop}, loop);
    mLeaveSequence = AddKeySequence(this, {key(120, 0, -20, kToNext), key(1, 5, -300, kHold)});
}

void BonusDisco::Use()
{
    BugObj::SetDiscoFlag(true);
    mCountDown = 600;
    mLooping = mEndRequested = mFinishing = false;
    SetCaption("DISCO");
    Bonus::Use();
    BugObj::RequestSound(90, 0, true);
    mSoundOn = true;
    mStrip = gBonusStrips.mDiscoBall;
    CoverScreen();
    SetHidden(false); // the ball is the bonus itself
    SetParam(PARAM_Y, 0);
    SetParam(PARAM_ROTATION, 0);
    DimBackDrop(mDimmed);
    PlaySequence(mEnterSequence);
    BugObj::DanceAll();
}

bool BonusDisco::Update()
{
    if (!Bonus::Update())
        return false;
    StepCountDown(mCountDown);
    return true;
}

void BonusDisco::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source->mCurrentKeyFrame == nullptr)
        return;
    int event = source == this ? mCurrentKeyFrame->mEventId : 0;
    if (event == 4)
    {
        PlaySequence(mLoopSequence);
        mLooping = true;
    }
    else if (event == 5)
        Reset();
    else
        Bonus::OnSequenceEvent(source);
    if (mEndRequested)
    {
        mEndRequested = false;
        Stop();
    }
}

void BonusDisco::Stop()
{
    if (mFinishing)
        return;
    BugObj::SetDiscoFlag(false);
    mCountDown = -99;
    mFinishing = true;
    StopLoopSound(90);
    mSoundOn = false;
    UndimBackDrop(mDimmed);
    BugObj::EndStunAll();
    PlaySequence(mLeaveSequence);
    mLooping = false;
}

bool BonusDisco::OnBugsCleared()
{
    if (mLooping)
    {
        Stop();
        return true;
    }
    // The ball is still coming down: it ends when it arrives.
    mEndRequested = true;
    return false;
}

void BonusDisco::Reset()
{
    BugObj::SetDiscoFlag(false);
    Bonus::Reset();
    mLooping = false;
    UndimBackDrop(mDimmed);
    if (mSoundOn)
        StopLoopSound(90);
    mSoundOn = false;
    mFinishing = false;
    mEndRequested = false;
    mCountDown = -99;
    BugObj::SetSlowDown(0);
}
