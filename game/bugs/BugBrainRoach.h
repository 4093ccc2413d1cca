// The cockroach: a fast pipe crawler that may turn back at any corner and
// dashes, eased, along long stretches.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/CrawlerWalk.h"

class BugBrainRoach : public BugObj
{
public:
    int mNextHeading = HEADING_RIGHT;
    WalkKeys mWalk;
    DeathKeys mDeath;

    BugBrainRoach();

    void OnSequenceEvent(ObjBase* source) override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void PreStep() override { CrawlerPreStep(this); }
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override { return EndStunBodyB(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 6); }
    void BuildDeath() override { BuildCrawlerDeath(this, &mDeath, 7, 0.17f); }

    void Walk(bool random);
    void BuildWalk() { BuildWalkSequence(this, &mWalk, 3, 4, 5); }
};
