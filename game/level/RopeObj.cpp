#include "game/level/RopeObj.h"

int RopeObj::CheckBugHit() { return 0; }
