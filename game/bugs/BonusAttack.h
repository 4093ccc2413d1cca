// The pea shooters: each battle monkey of the score board fires one dart.
#pragma once

#include "game/bugs/Bonus.h"

class BonusAttack : public Bonus
{
public:
    bool mStopped = false;
    int mCountDown = -99;

    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;
};
