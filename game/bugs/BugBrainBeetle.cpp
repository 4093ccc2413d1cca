#include "game/bugs/BugBrainBeetle.h"

#include "game/bugs/Beetle.h"

BugBrainBeetle::BugBrainBeetle() : BugBrainCrawler(2, 5, 0.18f)
{
    SetName("BugBrainBeetle");
    SetKindAndSize(BUG_BEETLE, 2, 2);
}

BugImg* BugBrainBeetle::MakeSprite(int) { return new Beetle(); }

void BugBrainBeetle::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mHeading = mNextHeading = PlacedHeading(this, HEADING_UP);
    Walk(false);
    Activate(this, false);
}

void BugBrainBeetle::Walk(bool random)
{
    PipeObj* target = TurnAhead(random, true);
    if (!target)
        return;
    bool switchSides = SwitchesSides(mHeading);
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
