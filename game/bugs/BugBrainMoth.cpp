#include "game/bugs/BugBrainMoth.h"

void BugBrainMoth::LoadPaths() {}
