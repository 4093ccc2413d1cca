// The door transition between screens: five pairs of door panels slide shut
// over the screen and apart again, in one of five timing patterns, with an
// optional monkey zooming between them and a "loading" text over them.
#pragma once

#include "game/shell/ObjBase.h"

enum TransitionState
{
    TRANSITION_IDLE = 0,
    TRANSITION_CLOSING = 1,
    TRANSITION_CLOSED = 2,
    TRANSITION_OPENING = 3
};

enum TransitionEvent
{
    EVENT_DOOR_REST = 200,
    EVENT_DOOR_OPENED = 202,
    EVENT_DOOR_CLOSED = 203,
    EVENT_MONKEY_DONE = 300
};

extern int gTransitionState;

const int kDoorPairs = 5;

class Transition : public ObjBase
{
public:
    Anim* mMonkeyStrip;
    Anim* mDoorStrip;
    Anim* mTextStrip;
    ObjBase* mMonkey;
    ObjBase* mTopDoors[kDoorPairs];
    ObjBase* mBottomDoors[kDoorPairs];
    float mTopStart;
    float mBottomStart;
    int mPattern;
    int mEventCount;
    bool mMonkeyDone;
    bool mWithMonkey;
    bool mWithText;
    ObjBase* mText;
    float mMonkeyFullScale;

public:
    Transition();
    ~Transition() override;
    void OnSequenceEvent(ObjBase* source) override;

    // Only while idle.
    void Close(bool withText, bool withMonkey);
    // Only while closed.
    void Open(bool withMonkey);
    static int GetState();

private:
    void BuildMonkey();
    void BuildDoors();
    void BuildLoadingText();
    void StartDoors(bool opening, int baseDelay);
    void StartMoving(bool opening, bool withMonkey);
};
