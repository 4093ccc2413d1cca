#include "game/bugs/Beetle.h"

void Beetle::LoadImages() {}
