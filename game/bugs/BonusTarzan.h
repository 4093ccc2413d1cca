// The swinging monkeys: up to three monkeys swing across the field on
// vines, one every 76 frames, and each carries off the first bug its hand
// passes within 64 units.
#pragma once

#include "game/bugs/Bonus.h"

class BugObj;

class BonusTarzan : public Bonus
{
public:
    static const int kSwingers = 3;
    ObjBase* mSwingers[kSwingers] = {};
    ObjBase* mHands[kSwingers] = {};
    BugObj* mTargets[kSwingers] = {};
    bool mGrabbed[kSwingers] = {};
    int mSoundDelays[kSwingers] = {-1, -1, -1};
    int mSoundIds[kSwingers] = {};
    int mTargetCount = 0;
    bool mStopRequested = false;
    int mSwingersOut = 0;
    int mLaunchCountDown = 0;
    bool mLaunching = false;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;

    void BuildSwingers();
    bool LaunchSwinger();
};
