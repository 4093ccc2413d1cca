#include "game/bugs/FlyerSprite.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"

FlyerSprite::FlyerSprite(KeyFrame* first, KeyFrame* second, bool dances, Anim* danceStrip)
{
    mMainSequence = AddKeySequence(this, {first, second}, first);
    if (dances)
    {
        mDanceKey = MakeKey(800, 0, {Swing(PARAM_FRAME, 50, 30, 11)}, danceStrip);
        mDanceSequence = AddKeySequence(this, {mDanceKey, MakeKey(75, 0, {{PARAM_FRAME, 0, kToNext, 0, 0, 0, true}}),
                                               MakeKey(0, 2, {{PARAM_FRAME, 0, kHold}})});
    }
    PlaySequence(mMainSequence);
    Activate(this, false);
}

void FlyerSprite::OnSequenceEvent(ObjBase* source)
{
    if (source && source->mCurrentKeyFrame && source->mCurrentKeyFrame->mEventId == 2)
        PlaySequence(mMainSequence);
}

void FlyerSprite::Command(int code, int a, int b)
{
    if (code == 100 && mDanceKey)
    {
        SetKeyLength(mDanceKey, a);
        PlaySequence(mDanceSequence);
    }
    else if (code == 101 && mDanceKey)
    {
        SetKeyLength(mDanceKey, 0);
    }
    else
    {
        BugImg::Command(code, a, b);
    }
}
