#include "game/bugs/BugBrainCrawler.h"

#include "game/bugs/BugImg.h"

BugBrainCrawler::BugBrainCrawler(int walkEvent, int leaveEvent, float deathGravity)
    : mWalkEvent(walkEvent), mLeaveEvent(leaveEvent), mDeathGravity(deathGravity)
{
}

void BugBrainCrawler::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = MakeSprite(segmentKind);
    mSprite->SetParent(this, nullptr);
    BuildWalk();
    Activate(this, false);
}

PipeObj* BugBrainCrawler::TurnAhead(bool random, bool excludeReverse)
{
    PipeObj* corner = CornerAhead(this);
    if (!corner)
        return nullptr;
    mHeading = mNextHeading;
    mNextHeading = ChooseDirection(this, corner, random, excludeReverse);
    return corner;
}

PipeObj* BugBrainCrawler::TurnAlongRoute()
{
    int walked = mHeading;
    PipeObj* corner = ChainRouteAhead(this);
    if (!corner)
        return nullptr;
    mHeading = mNextHeading;
    mNextHeading = ChainDirection(walked, corner);
    return corner;
}

bool BugBrainCrawler::SwitchesSides(int heading) const
{
    if (!mSprite)
        return false;
    int side = TurnSide(heading, mNextHeading);
    float y = mSprite->mParams[PARAM_Y];
    return (y >= 0 && side == -1) || (y < 0 && side == 1);
}

void BugBrainCrawler::OnSequenceEvent(ObjBase* source)
{
    if (!mPlaced || !source || !source->mCurrentKeyFrame)
        return;
    int id = source->mCurrentKeyFrame->mEventId;
    if (id == mWalkEvent || id == mWalkEvent + 1)
        return;
    if (id == mWalkEvent + 2)
    {
        mHeading = mNextHeading;
        OnTurnKey();
    }
    else if (id == mLeaveEvent)
        DeleteLater();
    else if (id == mLeaveEvent + 1)
        SetDeathPositions(this, &mDeath);
    else
        BugObj::OnSequenceEvent(source);
}
