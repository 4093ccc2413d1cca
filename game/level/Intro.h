// The story cartoon before a new profile's first level: a banana cart rolls
// in beside the monkey, flies carry off every bunch and the wheel, the cart
// tips and drives away, the monkey despairs and looks to the idol, and a
// flash hides him. A press after the first 100 frames skips the rest.
#pragma once

#include "game/shell/ObjBase.h"

const int kIntroBunches = 15;
const int kIntroFlies = 20;

// The fly states kept in mUserValue1.
enum IntroFlyState
{
    FLY_WANDERING = 0,
    FLY_CALLED = 1,
    FLY_TO_PREY = 2,
    FLY_TO_CART = 3,
    FLY_OFF = 5
};

class Intro : public ObjBase
{
public:
    ObjBase* mBunches[kIntroBunches];
    ObjBase* mFlies[kIntroFlies];
    ObjBase* mCart;
    ObjBase* mMonkey;
    ObjBase* mWheel;
    ObjBase* mFlare;
    ObjBase* mTalk1;
    ObjBase* mTalk2;
    KeyFrame* mCartLeaveFrom;
    KeyFrame* mCartLeaveTo;
    KeyFrame* mFlightKeys[kIntroFlies];
    KeyFrame* mArrivalKeys[kIntroFlies];
    int mCarried;
    int mCalled;
    int mCallCountdown;
    int mSkipGuard;
    int mWheelRollSequence;
    int mCartRollSequence;
    int mCartTiltSequence;
    int mCartLeaveSequence;
    int mWalkSequence;
    int mLookUpSequence;
    int mTurnSequence;
    int mDespairSequence;
    int mIdolSequence;

public:
    Intro();
    ~Intro() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    // Ends the cartoon and lets play begin; runs once however often called.
    static void Finish(Intro* intro);
    // The fly's next leg, chosen by its state.
    static void SendFly(Intro* intro, int index, bool withSound);

private:
    void BuildCart();
    void BuildMonkey();
    void BuildFlies();
    void BuildBubbles();
    void FlyArrived(ObjBase* fly);
};

// True for a profile at level 0 that has never completed a level.
bool IsIntroDue();
bool IntroDone();
bool IntroFinished();

// False from an intro's construction until play may begin (IntroDone) and
// until its finish has run (IntroFinished).
extern bool gIntroDone;
extern bool gIntroFinished;
