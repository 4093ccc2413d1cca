// The dragonfly's body: idle, wind-up, dart and dance loops chosen by its
// behaviour's commands; it keeps the dancing flag the rope test reads.
#pragma once

#include "game/bugs/BugImg.h"

class KeyFrame;

class DragonFly : public BugImg
{
public:
    int mIdleSequence = 0;
    int mWindUpSequence = 0;
    int mDartSequence = 0;
    int mDanceSequence = 0;
    KeyFrame* mDanceKey = nullptr;

    DragonFly();

    void Command(int code, int a, int b) override;
};
