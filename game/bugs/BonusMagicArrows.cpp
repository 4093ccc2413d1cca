#include "game/bugs/BonusMagicArrows.h"

#include "game/level/Player.h"

void BonusMagicArrows::Use() { UseArrows("MAGIC ARROWS", ARROW_MAGIC); }
