// The mosquito's body: a wide wobble while its wings cycle, and a dance.
#pragma once

#include "game/bugs/FlyerSprite.h"

class Skeeter : public FlyerSprite
{
public:
    Skeeter();
    static void LoadImages();
    static Anim* sFly;
    static Anim* sDance;
};
