#include "game/bugs/FlyObj.h"

#include "game/bugs/BugKeys.h"

Anim* FlyObj::sFly = nullptr;
Anim* FlyObj::sDance = nullptr;

void FlyObj::LoadImages()
{
    sFly = LoadBugStrip("images/fly_fly", 64, 64, 6);
    sDance = LoadBugStrip("images/fly_dance", 96, 96, 30);
}

FlyObj::FlyObj()
    : FlyerSprite(MakeKey(5, 1, {{PARAM_FRAME, 0, kToNext}}, sFly), MakeKey(5, 1, {{PARAM_FRAME, 3, kToNext}}), true, sDance)
{
}
