// The cannon: fired from the monkey, the barrel stays where it was and
// puffs while the ball flies off in the aim direction, killing the first
// bug within 32 on each frame of its flight.
#pragma once

#include "game/bugs/Bonus.h"

class BonusCannon : public Bonus
{
public:
    ObjBase* mBarrel = nullptr;
    bool mStopping = false;
    int mCountDown = 0;
    int mHeldSequence = -1;
    int mFlightSequence = -1;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;
    bool Deploy() override;

private:
    void RestPosition();
};
