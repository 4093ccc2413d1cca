// Thin entry point until the power-up base lands: what the monkey calls on
// a held power-up and the end entry points of a shot or a lost life.
#pragma once

#include "game/shell/ObjBase.h"

class Bonus : public ObjBase
{
public:
    static void LoadImages();
    static bool Deploy(Bonus* bonus);
    static bool TurnAim(Bonus* bonus);
};

void EndShotBonus();
void EndCurrentBonus();
