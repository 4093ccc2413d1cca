// The fly: walks the field in short darts in random directions and takes
// off along its traced flight path when the monkey's aim moves close by.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/PathFlight.h"

class BugBrainFly : public BugObj
{
public:
    int mPathSlot = 0;
    float mStartX = 0, mStartY = 0, mStartRotation = 0;
    int mFlightState = FLIGHT_WALKING;
    PathFlightKeys mKeys;
    DeathKeys mDeath;
    float mDartAngle = 0;

    BugBrainFly();

    static void LoadPaths() { LoadFlightPaths(gFlyPaths, "images/path_fly"); }

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override;
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 8); }
    void BuildDeath() override { BuildFlyerDeath(this, &mDeath, 9, 0.17f); }

    void BuildDart() { BuildDartSequence(this, &mKeys); }
    void BuildFlightPath() { BuildPathSequence(this, &mKeys, gFlyPaths[mPathSlot], 50); }
    bool IsBlockedAhead();
    float PickDart(float turn);
    void StartDart(float turn);
    void StartFlee();
};
