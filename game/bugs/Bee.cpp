#include "game/bugs/Bee.h"

void Bee::LoadImages() {}
