// One segment of a centipede: a chain of 16 that follows the head's route,
// cuts the corners and runs four times as fast while the arrows fly.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/CrawlerWalk.h"

class BugBrainCentipede : public BugObj
{
public:
    int mNextHeading = HEADING_RIGHT;
    int mLongRun = 0;
    WalkKeys mWalk;
    DeathKeys mDeath;

    BugBrainCentipede();

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void PreStep() override { CrawlerPreStep(this); }
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override;
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 6); }
    void BuildDeath() override { BuildCrawlerDeath(this, &mDeath, 7, 0.17f); }

    void Walk();
};
