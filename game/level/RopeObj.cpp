#include "game/level/RopeObj.h"

void RopeObj::LoadImages() {}

int RopeObj::CheckBugHit() { return 0; }
