#include "game/bugs/BugBrainFly.h"

void BugBrainFly::LoadPaths() {}
