#include "game/bugs/Bonus.h"

void Bonus::LoadImages() {}

bool Bonus::Deploy(Bonus*)
{
    return false;
}

bool Bonus::TurnAim(Bonus*)
{
    return false;
}

void EndShotBonus() {}

void EndCurrentBonus() {}

void EndBonusesForLevel() {}
