#include "game/bugs/BonusFieldTrap.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"

void BonusFieldTrap::BuildLeave(Anim* strip, int length)
{
    KeyFrame* fade = MakeKey(length, 0,
                             {{PARAM_ALPHA, 1, kToNext}, {PARAM_SCALE_X, 1, kToNext}, {PARAM_SCALE_Y, 1, kToNext}}, strip);
    KeyFrame* gone = MakeKey(1, 7, {{PARAM_ALPHA, 0, kHold}, {PARAM_SCALE_X, 0, kHold}, {PARAM_SCALE_Y, 0, kHold}}, strip);
    mLeaveSequence = AddKeySequence(this, {fade, gone});
}

void BonusFieldTrap::OnSequenceEvent(ObjBase* source)
{
    int event = source != nullptr && source->mCurrentKeyFrame != nullptr ? source->mCurrentKeyFrame->mEventId : 0;
    if (source == this && event == 5)
        SetZone();
    else if (source == this && event == 7)
        Reset();
    else
        Bonus::OnSequenceEvent(source);
}

bool BonusFieldTrap::OnBugsCleared()
{
    Stop();
    return true;
}

bool BonusFieldTrap::Deploy()
{
    return DropOnField(mType == BONUS_FLY_PAPER ? 70 : 0, 13.1f, mDropSequence);
}
