// A caterpillar segment's body: the head or body picture hunching along
// beside the pipe, swinging over to the other side before a turn.
#pragma once

#include "game/bugs/BugImg.h"

class KeyFrame;

class Caterpillar : public BugImg
{
public:
    bool mSwitchRequested = false;
    int mWalkSequence = 0;
    int mFromBelowSequence = 0;
    int mFromAboveSequence = 0;
    KeyFrame* mWalkKeys[3] = {nullptr, nullptr, nullptr};

    explicit Caterpillar(int segmentKind);

    static void LoadImages();
    void OnSequenceEvent(ObjBase* source) override;
    void Command(int code, int a, int b) override;

private:
    void WalkOn(float side);
    static Anim* sHead;
    static Anim* sBody;
};
