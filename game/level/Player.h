// Thin entry point until the player's monkey and the profiles land: what the
// game application and widget call, and the profile counters, score and aim
// tests the bugs use.
#pragma once

#include "game/shell/ObjBase.h"

class Player : public ObjBase
{
public:
    bool mInMetaGame = false;
    ObjBase* mMonkey = nullptr;
    int mClicks = 0;
    int mLastClickCount = 0;
    int mLevel = 0;
    int mMonkeyGodStrikes = 0;
    bool mHasCompletedLevel = false;
    int mScore = 0;
    int mBugsSpawned = 0;
    int mBugsKilled = 0;
    float mAimMotionX = 0;
    float mAimMotionY = 0;
    int mMonkeyState = 0;

public:
    // A press no scene object took; negative counts for the right button.
    void HandleClick(int clickCount);

    // These act on the current profile.
    static void CountBugSpawned();
    static void CountBugKilled();
    static void AddScore(int points);
    static float AimMotion();
    static bool IsNear(ObjBase* obj, float radius);
};

extern Player* gCurrentPlayer;

void CreateProfiles();
void WriteProfiles();
