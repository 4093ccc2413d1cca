#include "game/bugs/Bonus.h"

#include "game/bugs/BugObj.h"

void Bonus::LoadImages() {}

void OnLastBugGone() { BugObj::SetKillZone(KILL_ZONE_OFF, 0, 0, 0, 0); }
