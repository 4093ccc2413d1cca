#include "game/bugs/Skeeter.h"

void Skeeter::LoadImages() {}
