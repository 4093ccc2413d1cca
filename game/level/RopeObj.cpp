#include "game/level/RopeObj.h"

void RopeObj::LoadImages() {}
