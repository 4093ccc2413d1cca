#include "game/bugs/BugBrainCaterpillar.h"

#include "game/bugs/BugImg.h"
#include "game/bugs/Caterpillar.h"
#include "game/shell/GameRandom.h"

BugBrainCaterpillar::BugBrainCaterpillar() : BugBrainCrawler(2, 5, 0.16f)
{
    SetName("BugBrainCaterPillar");
    SetKindAndSize(BUG_CATERPILLAR, 3, 3);
}

BugImg* BugBrainCaterpillar::MakeSprite(int segmentKind) { return new Caterpillar(segmentKind); }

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
    PipeObj* corner = TurnAlongRoute();
    if (!corner)
        return;
    AimStretch(this, &mWalk, corner, mNextHeading, 3.5f, 93, 0);
    if (SwitchesSides(h))
        mSprite->Command(106, 0, 0);
    PlaySequence(mWalk.mSequence);
}

int BugBrainCaterpillar::Kill(bool chain, bool animate, bool mark)
{
    if (CrawlerKill(this, &mDeath, chain, animate, mark, 80, 21, 8, false) == 0)
        return 0;
    RequestSound(17, static_cast<int>(static_cast<unsigned>(GameRandom()) % 3));
    return 1;
}
