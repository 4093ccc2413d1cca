// The fly paper and the zapper: dropped from the monkey, each lies on the
// field with a kill zone around it (bugs stick to the paper, die on the
// zapper) until the bonus is stopped, then fades away.
#pragma once

#include "game/bugs/Bonus.h"

class BonusFieldTrap : public Bonus
{
public:
    int mHeldSequence = -1;
    int mDropSequence = -1;
    int mLeaveSequence = -1;

    void OnSequenceEvent(ObjBase* source) override;
    bool OnBugsCleared() override;
    bool Deploy() override;

protected:
    // The zone's mode and box around the screen position.
    virtual void SetZone() = 0;
    void BuildLeave(Anim* strip, int length);
};
