#include "game/level/WalkThru.h"

void WalkThru::NoteBugKilled() {}
