#include "game/bugs/BonusSpearCraft.h"

#include "game/level/Player.h"

void BonusSpearCraft::Use() { UseArrows("FLAMING ARROWS", ARROW_FLAMING); }
