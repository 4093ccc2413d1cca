// The missile: launched left or right from the monkey, it speeds up with a
// smoke trail; the first bug within 75 sets it off and every bug within 128
// dies in the blast.
#pragma once

#include "game/bugs/Bonus.h"

class StarStream;

class BonusMissile : public Bonus
{
public:
    static const int kStreams = 10;
    bool mFired = false;
    int mHaltSequence = -1;
    int mHeldSequence = -1;
    int mFlightSequence = -1;
    int mCountDown = 0;
    StarStream* mStreams[kStreams] = {};

    bool Update() override;
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;
    bool Deploy() override;
};
