// Thin entry points until the bug budget and placement land: the level's
// calls into them.
#include "game/level/LevelObj.h"

void LevelObj::InitBugTable() {}
void LevelObj::ComputeBugBudget() {}
void LevelObj::PlaceBugs() {}
