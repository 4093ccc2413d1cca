// The sparkle burst that marks a power-up's delivery: 18 sparks flying out
// in a ring, fired again for each delivery.
#pragma once

#include "game/shell/ObjBase.h"

class BonusEffect : public ObjBase
{
public:
    static const int kSparks = 18;
    ObjBase* mSparks[kSparks] = {};

    BonusEffect();
    static void Fire(BonusEffect* effect);
};
