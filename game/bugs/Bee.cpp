#include "game/bugs/Bee.h"

#include "game/bugs/BugKeys.h"

Anim* Bee::sStrip = nullptr;

void Bee::LoadImages() { sStrip = LoadBugStrip("images/wasp", 95, 95, 30); }

Bee::Bee()
    : FlyerSprite(MakeKey(70, 1, {{PARAM_X, -2, kToNext}, {PARAM_Y, -2, kToNext}, Count(PARAM_FRAME, 70, 30)}, sStrip),
                  MakeKey(70, 1, {{PARAM_X, 2, kToNext}, {PARAM_Y, 2, kToNext}, Count(PARAM_FRAME, 70, 30)}), false, nullptr)
{
}
