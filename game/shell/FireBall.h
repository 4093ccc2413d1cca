// Thin entry point until the fireballs land: their strip, a loading step,
// and the Monkey God's strike the score board keeps and launches.
#pragma once

#include "game/shell/ObjBase.h"

void LoadFireBallStrip();

class FireBall : public ObjBase
{
public:
    static void Launch(FireBall* ball, float x, float y);
};
