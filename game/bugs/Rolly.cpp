#include "game/bugs/Rolly.h"

void Rolly::LoadImages() {}
