#include "game/bugs/Ant.h"

void Ant::LoadImages() {}
