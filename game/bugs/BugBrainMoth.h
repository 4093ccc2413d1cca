// The moth: creeps towards the player's monkey in short darts, hovers when
// close or blocked, and takes off along its traced path when the monkey's
// aim moves close by. It stores the fly's kind number.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/PathFlight.h"

class BugBrainMoth : public BugObj
{
public:
    int mCooldown = 0;
    int mPathSlot = 0;
    float mStartX = 0, mStartY = 0, mStartRotation = 0;
    int mFlightState = FLIGHT_WALKING;
    PathFlightKeys mKeys;
    DeathKeys mDeath;
    float mDartAngle = 0;

    BugBrainMoth();

    static void LoadPaths() { LoadFlightPaths(gMothPaths, "images/path_moth"); }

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
    void BuildFlightPath() { BuildPathSequence(this, &mKeys, gMothPaths[mPathSlot], 100); }
    bool IsBlockedAhead();
    void StartDart(bool avoid);
    void StartFlee();
};
