#include "game/bugs/BugImg.h"

void BugImg::LoadImages() {}
