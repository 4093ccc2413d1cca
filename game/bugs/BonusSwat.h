// The swatter: it stays beside the monkey and swings on each click,
// killing the bugs within 96 of the point 110 ahead; it leaves after a hit
// or its third swing.
#pragma once

#include "game/bugs/Bonus.h"

class BonusSwat : public Bonus
{
public:
    int mHeldSequence = -1;
    int mSwingSequence = -1;
    int mLeaveSequence = -1;

    void OnSequenceEvent(ObjBase* source) override;
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;
    bool Deploy() override;
};
