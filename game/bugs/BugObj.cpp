#include "game/bugs/BugObj.h"

BugHitBox gBugHitBox = {};
int gLiveBugCount = 0;
int gBugRegistryCount = 0;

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

BugObj* BugObj::RegistryAt(int)
{
    return nullptr;
}

int BugObj::RegistryCount()
{
    return 0;
}

void BugObj::WarnRopeNear(PipeObj*, PipeObj*, bool) {}

void ResetCombo() {}

void BugObj::RetireAll() {}

void ResetBugGlobals() {}
