// The base of the fly and the moth: short darts over the field and, when
// the monkey's aim moves close by, the flight along the class's traced path;
// a landing on a filling square or a wall kills.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/PathFlight.h"

class BugBrainPathFlyer : public BugObj
{
public:
    int mPathSlot = 0;
    float mStartX = 0, mStartY = 0, mStartRotation = 0;
    int mFlightState = FLIGHT_WALKING;
    PathFlightKeys mKeys;
    DeathKeys mDeath;
    float mDartAngle = 0;

    void OnSequenceEvent(ObjBase* source) override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    int EndStun() override;
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;
    void BuildLeave() override { BuildLeaveSequence(this, 8); }
    void BuildDeath() override { BuildFlyerDeath(this, &mDeath, 9, 0.17f); }

    void BuildDart() { BuildDartSequence(this, &mKeys); }
    void BuildFlightPath() { BuildPathSequence(this, &mKeys, mPaths[mPathSlot], mPathFrames); }
    virtual void StartFlee() = 0;

protected:
    // paths: the class's table of loaded paths; pathFrames: the flight key's
    // length until the first flight sets it.
    BugBrainPathFlyer(MotionPath** paths, int pathFrames);

    virtual BugImg* MakeSprite() = 0;
    // The next dart as after spawning or landing.
    virtual void DartOn() = 0;
    // While walking: a new dart when a wall lies ahead.
    virtual void LookAhead() = 0;

    // One update of a live bug that is not leaving: the take-off when the
    // monkey scares it, the look-ahead, the landing, death on an unsafe
    // cell while dancing.
    void UpdateFlight();

private:
    MotionPath** mPaths;
    int mPathFrames;
};
