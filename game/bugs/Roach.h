// The cockroach's body: a fast leg loop with a waggle, and a spin dance.
#pragma once

#include "game/bugs/BugImg.h"

class KeyFrame;

class Roach : public BugImg
{
public:
    int mWalkSequence = 0;
    int mDanceSequence = 0;
    KeyFrame* mWalkKeys[2] = {nullptr, nullptr};
    KeyFrame* mDanceKeys[2] = {nullptr, nullptr};

    Roach();

    static void LoadImages();
    void OnSequenceEvent(ObjBase* source) override;
    void Command(int code, int a, int b) override;

private:
    void Walk();
    static Anim* sStrip;
};
