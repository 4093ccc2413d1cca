// One segment of a caterpillar: a chain of 18 that walks the pipes, each
// segment following the route the first one took from every pipe, and
// turns slowly on each corner.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/CrawlerWalk.h"

class BugBrainCaterpillar : public BugObj
{
public:
    int mNextHeading = HEADING_RIGHT;
    WalkKeys mWalk;
    DeathKeys mDeath;

    BugBrainCaterpillar();

    void OnSequenceEvent(ObjBase* source) override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void PreStep() override { CrawlerPreStep(this); }
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override { return EndStunBodyC(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 5); }
    void BuildDeath() override { BuildCrawlerDeath(this, &mDeath, 6, 0.16f); }

    void Walk();
};

// The corner a chain segment walks to from the pipe it stands on: the
// route remembered for its heading, written by the first segment to leave.
PipeObj* ChainRouteAhead(BugObj* segment);
// The chains' choice at a corner: right, left, straight, then back.
int ChainDirection(int heading, PipeObj* corner);
