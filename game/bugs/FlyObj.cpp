#include "game/bugs/FlyObj.h"

void FlyObj::LoadImages() {}
