#include "game/bugs/BugObj.h"

int gLiveBugCount = 0;
int gBugRegistryCount = 0;

void ResetBugGlobals() {}
