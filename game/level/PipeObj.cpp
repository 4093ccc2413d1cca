#include "game/level/PipeObj.h"

void PipeObj::LoadImages() {}
