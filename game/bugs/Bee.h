// The wasp's body: a slow wobble while its wings cycle.
#pragma once

#include "game/bugs/FlyerSprite.h"

class Bee : public FlyerSprite
{
public:
    Bee();
    static void LoadImages();
    static Anim* sStrip;
};
