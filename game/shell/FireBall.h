// The Monkey God's fireball: flies from a point to a randomly chosen live
// bug, kills it and bursts into twelve red star streams. Made once by the
// score board, launched again and again; inactive between flights.
#pragma once

#include "game/shell/ObjBase.h"

class Anim;
class BugObj;
class StarStream;

const int kFireBallStreams = 12;

class FireBall : public ObjBase
{
public:
    BugObj* mTarget;
    KeyFrame* mFlightKey;
    KeyFrame* mArriveKey;
    StarStream* mStreams[kFireBallStreams];
    bool mBurst;

public:
    FireBall();
    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    // From (x, y) in its parent's coordinates; ignored while in flight or
    // bursting, and nothing happens when no bug can be picked.
    static void Launch(FireBall* ball, float x, float y);
};

// "images/fireball", the whole picture as one frame; a loading step.
extern Anim* gFireBallStrip;
void LoadFireBallStrip();
