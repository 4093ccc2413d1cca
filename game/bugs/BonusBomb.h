// The coconut bomb: thrown from the monkey, it glides a little, swells and
// explodes 85 frames after the click, killing every bug within 138 and
// spraying milk drops.
#pragma once

#include "game/bugs/Bonus.h"

class BonusBomb : public Bonus
{
public:
    static const int kDebris = 32;
    bool mThrown = false;
    int mHeldSequence = -1;
    int mThrowSequence = -1;
    ObjBase* mDebris[kDebris] = {};

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;
    bool Deploy() override;

private:
    void BuildDebris();
};
