#include "game/bugs/Roach.h"

void Roach::LoadImages() {}
