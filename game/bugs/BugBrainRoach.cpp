#include "game/bugs/BugBrainRoach.h"

#include "game/bugs/Roach.h"

BugBrainRoach::BugBrainRoach()
{
    SetName("BugBrainRoach");
    SetKindAndSize(BUG_ROACH, 2, 2);
}

void BugBrainRoach::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new Roach();
    mSprite->SetParent(this, nullptr);
    BuildWalk();
    Activate(this, false);
}

void BugBrainRoach::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mHeading = mNextHeading = PlacedHeading(this, HEADING_UP);
    Walk(false);
    Activate(this, false);
}

void BugBrainRoach::Walk(bool random)
{
    PipeObj* target = CornerAhead(this);
    if (!target)
        return;
    mHeading = mNextHeading;
    mNextHeading = ChooseDirection(this, target, random, false);
    bool longRun = DistanceToCorner(this, target) > 128;
    AimStretch(this, &mWalk, target, mNextHeading, longRun ? 0.25f : 1.8f, 12, longRun ? 4 : 0);
    PlaySequence(mWalk.mSequence);
}

int BugBrainRoach::Kill(bool chain, bool animate, bool mark)
{
    return CrawlerKill(this, &mDeath, chain, animate, mark, 80, 21, 8, false);
}

void BugBrainRoach::OnSequenceEvent(ObjBase* source)
{
    if (!mPlaced || !source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 3:
    case 4: break;
    case 5:
        mHeading = mNextHeading;
        Walk(true);
        break;
    case 6: DeleteLater(); break;
    case 7: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
