// Thin entry point until `Bonus` lands: only what the game widget's
// loading steps call.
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
// The live-bug count has reached 0.
void OnLastBugGone();
void EndCurrentBonus();
void EndBonusesForLevel();
