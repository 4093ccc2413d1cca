#include "game/bugs/Skeeter.h"

#include "game/bugs/BugKeys.h"

Anim* Skeeter::sFly = nullptr;
Anim* Skeeter::sDance = nullptr;

void Skeeter::LoadImages()
{
    sFly = LoadBugStrip("images/skeeter_fly", 96, 96, 30);
    sDance = LoadBugStrip("images/skeeter_dance", 96, 96, 30);
}

Skeeter::Skeeter()
    : FlyerSprite(MakeKey(70, 1, {{PARAM_X, -6, kToNext}, {PARAM_Y, -12, kToNext}, Count(PARAM_FRAME, 70, 30)}, sFly),
                  MakeKey(70, 1, {{PARAM_X, 6, kToNext}, {PARAM_Y, 12, kToNext}, Count(PARAM_FRAME, 70, 30)}), true, sDance)
{
}
