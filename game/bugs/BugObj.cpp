#include "game/bugs/BugObj.h"

BugHitBox gBugHitBox = {};

int BugObj::Kill(bool, bool, bool)
{
    return 0;
}

BugObj* BugObj::FindBugNear(float, float, float)
{
    return nullptr;
}

BugObj* BugObj::PickRandomTarget()
{
    return nullptr;
}

void BugObj::WarnRopeNear(PipeObj*, PipeObj*, bool) {}

void ResetCombo() {}
