// The mosquito: flies straight to the farthest open point among 36
// headings, hovers there and plans again; re-plans when a wall, the edge
// or a claimed square comes close ahead.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"

struct GridCell;

class BugBrainSkeeter : public BugObj
{
public:
    GridCell* mTargetCell = nullptr;
    int mFlightSequence = 0;
    KeyFrame* mLegKey = nullptr;
    KeyFrame* mHoverKey = nullptr;
    KeyFrame* mReplanKey = nullptr;
    DeathKeys mDeath;
    float mFlightAngle = 0;
    float mLastSign = 1;
    int mSameSignCount = 0;
    float mFacing = 1;

    BugBrainSkeeter();

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override { return EndStunBodyC(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 5); }
    void BuildDeath() override { BuildFlyerDeath(this, &mDeath, 6, 0.16f); }

    void BuildFlight();
    bool IsBlockedAhead();
    float RayLength(float angle, float x, float y);
    float ChooseHeading();
    void PlanFlight();
};
