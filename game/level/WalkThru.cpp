#include "game/level/WalkThru.h"

void WalkThru::LoadImages() {}

void WalkThru::NoteBugKilled() {}

void WalkThru::NoteFillLanded() {}
