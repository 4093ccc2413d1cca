// The ball turret: dropped on the field it turns toward the nearest bug and
// shoots a ball at it whenever one is between 64 and 216 away; it leaves
// when its square is filled or the bugs are gone.
#pragma once

#include "game/bugs/Bonus.h"

class BugObj;

enum PloonMode
{
    PLOON_HELD = 0,
    PLOON_RELOADING = 1,
    PLOON_TRACKING = 2,
    PLOON_BALL_OUT = 3
};

class BonusPloon : public Bonus
{
public:
    int mMode = PLOON_HELD;
    ObjBase* mBall = nullptr;
    ObjBase* mCap = nullptr;
    int mHeldSequence = -1;
    int mDropSequence = -1;
    int mLeaveSequence = -1;
    int mReload = 120;
    float mAngle = 0;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    bool OnBugsCleared() override;
    void Use() override;
    bool Deploy() override;

private:
    void ReloadBall();
    // The angle toward bug from the turret's screen position.
    float AngleTo(const BugObj* bug, bool forward) const;
};
