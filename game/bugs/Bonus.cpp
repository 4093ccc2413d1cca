#include "game/bugs/Bonus.h"

void EndBonusesForLevel() {}
