// The wasp: flies diagonally, bouncing off pipes and the grid's edges; now
// and then it winds up spinning and darts at five times its speed.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"

class BugBrainBee : public BugObj
{
public:
    int mFlightSequence = 0;
    KeyFrame* mFlightKey = nullptr;
    KeyFrame* mStopKey = nullptr;
    DeathKeys mDeath;
    int mPhaseTimer = 0;
    int mPhase = 0; // 0 cruising, 1 winding up, 2 dazzled wind-up, 3 darting, 4 dazzled spin
    float mSpinRate = 0;
    float mExtraSpeed = 0;
    float mLastX = 0;
    int mHoldTime = 0;

    BugBrainBee();

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override;
    int EndStun() override;
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 5); }
    void BuildDeath() override { BuildFlyerDeath(this, &mDeath, 6, 0.17f); }

    void BuildFlight();
    void SetSpeed(float speed);
    float VelocityX() const;
    float VelocityY() const;
    int ProbeAhead();
    void Bounce(int result);

private:
    void Spin();
    void BackToCruise(int timer);
};
