// The beetle's body: a side walker with slower switches.
#pragma once

#include "game/bugs/SideWalker.h"

class Beetle : public SideWalker
{
public:
    Beetle();

    static void LoadImages();

private:
    static Anim* sWalk;
    static Anim* sTurn;
    static Anim* sDance;
};
