#include "game/bugs/MothObj.h"

#include "game/bugs/BugKeys.h"

Anim* MothObj::sMoth = nullptr;
Anim* MothObj::sDance = nullptr;

void MothObj::LoadImages()
{
    sMoth = LoadBugStrip("images/moth", 96, 96, 2);
    sDance = LoadBugStrip("images/moth_dance", 96, 96, 30);
}

MothObj::MothObj()
    : FlyerSprite(MakeKey(1, 1, {{PARAM_FRAME, 0, kToNext}}, sMoth), MakeKey(1, 1, {{PARAM_FRAME, 1, kToNext}}), true, sDance)
{
}
