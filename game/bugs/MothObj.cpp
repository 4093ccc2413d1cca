#include "game/bugs/MothObj.h"

void MothObj::LoadImages() {}
