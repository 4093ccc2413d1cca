#include "game/bugs/RavuvoBonus.h"

void RavuvoBonus::Burst(float, float) {}
