#include "game/bugs/BugBrainBeetle.h"

#include "game/bugs/Beetle.h"

BugBrainBeetle::BugBrainBeetle()
{
    SetName("BugBrainBeetle");
    SetKindAndSize(BUG_BEETLE, 2, 2);
}

void BugBrainBeetle::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new Beetle();
    mSprite->SetParent(this, nullptr);
    BuildWalk();
    Activate(this, false);
}

void BugBrainBeetle::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mHeading = mNextHeading = PlacedHeading(this, HEADING_UP);
    Walk(false);
    Activate(this, false);
}

void BugBrainBeetle::Walk(bool random)
{
    PipeObj* target = CornerAhead(this);
    if (!target)
        return;
    mHeading = mNextHeading;
    mNextHeading = ChooseDirection(this, target, random, true);

    bool switchSides = false;
    if (mSprite)
    {
        int side = TurnSide(mHeading, mNextHeading);
        float y = mSprite->mParams[PARAM_Y];
        switchSides = (y >= 0 && side == -1) || (y < 0 && side == 1);
    }
    bool longRun = DistanceToCorner(this, target) > 128 && !switchSides;
    AimStretch(this, &mWalk, target, mNextHeading, longRun ? 2.7f : 3.0f, 88, longRun ? 4 : 0);
    if (switchSides)
        mSprite->Command(106, 0, 0);
    PlaySequence(mWalk.mSequence);
}

int BugBrainBeetle::Kill(bool chain, bool animate, bool mark)
{
    return CrawlerKill(this, &mDeath, chain, animate, mark, 75, 31, 8.6f, true);
}

void BugBrainBeetle::OnSequenceEvent(ObjBase* source)
{
    if (!mPlaced || !source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 2:
    case 3: break;
    case 4:
        mHeading = mNextHeading;
        Walk(true);
        break;
    case 5: DeleteLater(); break;
    case 6: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
