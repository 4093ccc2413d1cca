// Thin entry point until the player's monkey lands: the profile counters
// and score the bugs change, and the aim tests that scare path flyers.
#pragma once

#include "game/shell/ObjBase.h"

class Player : public ObjBase
{
public:
    int mLevel = 0;
    int mMonkeyGodStrikes = 0;
    bool mHasCompletedLevel = false;
    int mScore = 0;
    int mBugsSpawned = 0;
    int mBugsKilled = 0;
    float mAimMotionX = 0;
    float mAimMotionY = 0;
    int mMonkeyState = 0;

    void CountBugSpawned() { mBugsSpawned += 1; }
    void CountBugKilled() { mBugsKilled += 1; }
    void AddScore(int points) { mScore += points; }
    float AimMotion() const { return (mAimMotionX + mAimMotionY) / 2; }
    bool IsNear(ObjBase* obj, float radius) const;
};

extern Player* gCurrentPlayer;
