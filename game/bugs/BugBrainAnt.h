// The ant: a pipe crawler that comes in columns of six, walks beside the
// pipe, switches sides before turning, and turns back or hurries when a
// rope is laid near it.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/CrawlerWalk.h"

class BugBrainAnt : public BugObj
{
public:
    int mNextHeading = HEADING_RIGHT;
    int mTurnState = 0; // 0 walking, 1 turning at a corner, 2 waiting for a side switch
    WalkKeys mWalk;
    DeathKeys mDeath;

    BugBrainAnt();

    void OnSequenceEvent(ObjBase* source) override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void PreStep() override { CrawlerPreStep(this); }
    void OnRopeNear(bool vertical, float x, float y) override;
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override { return EndStunBodyC(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 5); }
    void BuildDeath() override { BuildCrawlerDeath(this, &mDeath, 6, 0.17f); }

    void Walk(bool random);
    void BuildWalk() { BuildWalkSequence(this, &mWalk, 2, 3, 4); }
    void ClearTurnState() { mTurnState = 0; }

private:
    void Replan(PipeObj* target);
};
