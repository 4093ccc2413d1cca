#include "game/bugs/BugBrainRoach.h"

#include "game/bugs/Roach.h"

BugBrainRoach::BugBrainRoach() : BugBrainCrawler(3, 6, 0.17f)
{
    SetName("BugBrainRoach");
    SetKindAndSize(BUG_ROACH, 2, 2);
}

BugImg* BugBrainRoach::MakeSprite(int) { return new Roach(); }

void BugBrainRoach::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mHeading = mNextHeading = PlacedHeading(this, HEADING_UP);
    Walk(false);
    Activate(this, false);
}

void BugBrainRoach::Walk(bool random)
{
    PipeObj* target = TurnAhead(random, false);
    if (!target)
        return;
    bool longRun = DistanceToCorner(this, target) > 128;
    AimStretch(this, &mWalk, target, mNextHeading, longRun ? 0.25f : 1.8f, 12, longRun ? 4 : 0);
    PlaySequence(mWalk.mSequence);
}

int BugBrainRoach::Kill(bool chain, bool animate, bool mark)
{
    return CrawlerKill(this, &mDeath, chain, animate, mark, 80, 21, 8, false);
}
