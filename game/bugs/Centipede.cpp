#include "game/bugs/Centipede.h"

void Centipede::LoadImages() {}
