#include "game/bugs/BugBrainCaterpillar.h"

#include "game/bugs/BugImg.h"
#include "game/bugs/BugKeys.h"
#include "game/bugs/Caterpillar.h"
#include "game/level/PipeObj.h"
#include "game/shell/GameRandom.h"

PipeObj* ChainRouteAhead(BugObj* segment)
{
    PipeObj* pipe = PipeUnderBug(segment);
    int h = segment->mHeading;
    if (!pipe || h < 0 || h > 3)
        return nullptr;
    if (!pipe->mRoute[h])
        pipe->mRoute[h] = pipe->mLinks[h];
    return pipe->mRoute[h];
}

int ChainDirection(int heading, PipeObj* corner)
{
    const int order[4] = {(heading + 1) & 3, (heading + 3) & 3, heading & 3, (heading + 2) & 3};
    for (int d : order)
        if (corner->mLinks[d])
            return d;
    return (heading + 2) & 3;
}

BugBrainCaterpillar::BugBrainCaterpillar()
{
    SetName("BugBrainCaterPillar");
    SetKindAndSize(BUG_CATERPILLAR, 3, 3);
}

void BugBrainCaterpillar::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new Caterpillar(segmentKind);
    mSprite->SetParent(this, nullptr);
    BuildWalkSequence(this, &mWalk, 2, 3, 4);
    Activate(this, false);
}

void BugBrainCaterpillar::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mHeading = mNextHeading = PlacedHeading(this, HEADING_UP);
    Walk();
    Activate(this, false);
}

void BugBrainCaterpillar::Walk()
{
    int h = mHeading;
    PipeObj* corner = ChainRouteAhead(this);
    if (!corner)
        return;
    mHeading = mNextHeading;
    mNextHeading = ChainDirection(h, corner);
    AimStretch(this, &mWalk, corner, mNextHeading, 3.5f, 93, 0);
    if (mSprite)
    {
        int side = TurnSide(h, mNextHeading);
        float y = mSprite->mParams[PARAM_Y];
        if ((y >= 0 && side == -1) || (y < 0 && side == 1))
            mSprite->Command(106, 0, 0);
    }
    PlaySequence(mWalk.mSequence);
}

int BugBrainCaterpillar::Kill(bool chain, bool animate, bool mark)
{
    if (CrawlerKill(this, &mDeath, chain, animate, mark, 80, 21, 8, false) == 0)
        return 0;
    RequestSound(17, static_cast<int>(static_cast<unsigned>(GameRandom()) % 3));
    return 1;
}

void BugBrainCaterpillar::OnSequenceEvent(ObjBase* source)
{
    if (!mPlaced || !source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 2:
    case 3: break;
    case 4:
        mHeading = mNextHeading;
        Walk();
        break;
    case 5: DeleteLater(); break;
    case 6: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
