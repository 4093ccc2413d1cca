// The moth's body: two wing frames in turn, and a dance.
#pragma once

#include "game/bugs/FlyerSprite.h"

class MothObj : public FlyerSprite
{
public:
    MothObj();
    static void LoadImages();
    static Anim* sMoth;
    static Anim* sDance;
};
