// The dragonfly: hovers, winds up and darts along its row to a point three
// cells short of the next pipe, turns about and starts again.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"

struct GridCell;

class BugBrainDragonFly : public BugObj
{
public:
    GridCell* mTargetCell = nullptr;
    int mFlightSequence = 0;
    KeyFrame* mHoverKey = nullptr;
    KeyFrame* mWindUpKey = nullptr;
    KeyFrame* mDartKey = nullptr;
    KeyFrame* mLandKey = nullptr;
    DeathKeys mDeath;

    BugBrainDragonFly();

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override;
    int EndStun() override { return EndStunBodyB(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 7); }
    void BuildDeath() override { BuildFlyerDeath(this, &mDeath, 8, 0.17f); }

    void BuildFlight();
    bool IsBlockedAhead();
    void FindRunEnd();
    void PlanDart();
};
