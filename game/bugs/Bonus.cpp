#include "game/bugs/Bonus.h"

void Bonus::LoadImages() {}

void EndBonusesForLevel() {}
