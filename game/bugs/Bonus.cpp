#include "game/bugs/Bonus.h"

#include "game/bugs/BugObj.h"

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

void OnLastBugGone() { BugObj::SetKillZone(KILL_ZONE_OFF, 0, 0, 0, 0); }
