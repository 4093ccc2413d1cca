#include "game/bugs/Caterpillar.h"

void Caterpillar::LoadImages() {}
