// The body of a bug that walks beside its pipe (ant, beetle): the leg loop
// at y -32 or +32, the switch to the other side before a turn toward the
// side it walks on, and the dance started at the end of a walk cycle.
#pragma once

#include "game/bugs/BugImg.h"

class KeyFrame;

class SideWalker : public BugImg
{
public:
    bool mSwitchRequested = false;
    bool mWalking = false;
    int mRequestedDance = 0;
    int mWalkSequence = 0;
    int mFromBelowSequence = 0;
    int mFromAboveSequence = 0;
    int mDanceSequence = 0;
    KeyFrame* mWalkKeys[2] = {nullptr, nullptr};
    KeyFrame* mDanceKey = nullptr;

    SideWalker(Anim* walk, Anim* turn, Anim* dance, int switchFrames);

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Command(int code, int a, int b) override;

protected:
    // Called when a side switch has finished.
    virtual void OnSwitchDone() {}

private:
    void WalkOn(float side);
};
