#include "game/bugs/Beetle.h"

#include "game/bugs/BugKeys.h"

Anim* Beetle::sWalk = nullptr;
Anim* Beetle::sTurn = nullptr;
Anim* Beetle::sDance = nullptr;

void Beetle::LoadImages()
{
    sWalk = LoadBugStrip("images/beetle_walk", 96, 79, 30);
    sTurn = LoadBugStrip("images/beetle_turn", 96, 87, 30);
    sDance = LoadBugStrip("images/beetle_dance", 96, 96, 30);
}

Beetle::Beetle() : SideWalker(sWalk, sTurn, sDance, 70) { SetObjectName(this, "Beetle"); }
