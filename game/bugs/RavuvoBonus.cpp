#include "game/bugs/RavuvoBonus.h"

void RavuvoBonus::LoadImages() {}
