// The roly-poly: a pipe crawler that curls up, rolls fast for four
// stretches, walks one stretch and curls again.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/CrawlerWalk.h"

class BugBrainRolly : public BugObj
{
public:
    int mRolling = 0;
    int mNextHeading = HEADING_RIGHT;
    float mFramesPerUnit = 3;
    WalkKeys mWalk;
    int mCurlSequence = 0;
    DeathKeys mDeath;
    int mRollCount = 0;

    BugBrainRolly();

    void OnSequenceEvent(ObjBase* source) override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void PreStep() override { CrawlerPreStep(this); }
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override { return EndStunBodyB(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 6); }
    void BuildDeath() override { BuildCrawlerDeath(this, &mDeath, 7, 0.18f); }

    void Walk(bool random);
    void BuildWalk() { BuildWalkSequence(this, &mWalk, 2, 3, 4); }
    void BuildCurl();
};
