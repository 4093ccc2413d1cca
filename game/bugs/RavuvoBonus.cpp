#include "game/bugs/RavuvoBonus.h"

void RavuvoBonus::LoadImages() {}

void RavuvoBonus::Burst(float, float) {}
