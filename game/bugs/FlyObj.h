// The fly's body: a quick wing flap, and a dance.
#pragma once

#include "game/bugs/FlyerSprite.h"

class FlyObj : public FlyerSprite
{
public:
    FlyObj();
    static void LoadImages();
    static Anim* sFly;
    static Anim* sDance;
};
