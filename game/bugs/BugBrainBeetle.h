// The beetle: a pipe crawler that walks beside the pipe, switches sides
// before turning and speeds up, eased, on long stretches.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/CrawlerWalk.h"

class BugBrainBeetle : public BugObj
{
public:
    int mNextHeading = HEADING_RIGHT;
    WalkKeys mWalk;
    DeathKeys mDeath;

    BugBrainBeetle();

    void OnSequenceEvent(ObjBase* source) override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void PreStep() override { CrawlerPreStep(this); }
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override { return EndStunBodyC(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 5); }
    void BuildDeath() override { BuildCrawlerDeath(this, &mDeath, 6, 0.18f); }

    void Walk(bool random);
    void BuildWalk() { BuildWalkSequence(this, &mWalk, 2, 3, 4); }
};
