#include "game/level/CellRest.h"

#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

#include <cstring>

bool CellRest::HoldsStill(const ObjBase* theObj, int theQuietEvent)
{
    const KeyFrame* aKey = theObj->mCurrentKeyFrame;
    const KeySequence* aSequence = theObj->mCurrentSequence;
    if (aKey == nullptr || aSequence == nullptr || aSequence->mCurrent != aKey || aKey->mNext != aKey ||
        aSequence->mDelayLeft > 0 || aKey->mAction != KEY_ACTION_NONE || aKey->mStrip != nullptr)
        return false;
    if (aKey->mEventId != 0 && aKey->mEventId != theQuietEvent)
        return false;
    if (aKey->mNonSetParams != 0)
        return false;
    for (int p = 0; p < PARAM_COUNT; ++p)
        if (aKey->mFromCurrent[p])
            return false;
    return true;
}

bool CellRest::Skip(const ObjBase* theObj, bool theAtRest) const
{
    return theAtRest && mValid && theObj->mParent != nullptr &&
           std::memcmp(mParentWorld, theObj->mParent->mWorldParams, sizeof mParentWorld) == 0;
}

void CellRest::Stepped(const ObjBase* theObj, bool theAtRest)
{
    mValid = theAtRest && theObj->mParent != nullptr;
    if (mValid)
        std::memcpy(mParentWorld, theObj->mParent->mWorldParams, sizeof mParentWorld);
}
