// Thin entry point until the fireballs land: the Monkey God's strike the
// score board keeps and launches.
#pragma once

#include "game/shell/ObjBase.h"

class FireBall : public ObjBase
{
public:
    FireBall();
    ~FireBall() override;

    static void Launch(FireBall* ball, float x, float y);
};
