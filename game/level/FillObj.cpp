#include "game/level/FillObj.h"

void FillObj::LoadImages() {}
