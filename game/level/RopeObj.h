// Thin entry point until `RopeObj` lands: what the game widget's loading
// steps call, the rope's state and the contact test every bug makes.
#pragma once

#include "game/shell/ObjBase.h"

enum RopeState
{
    ROPE_IDLE = 0,
    ROPE_FLYING = 1,
    ROPE_COMPLETED = 2,
    ROPE_SNAPPING = 3,
    ROPE_PREVIEW = 4
};

class RopeObj : public ObjBase
{
public:
    int mRopeState = ROPE_IDLE;

    static void LoadImages();
    static int State(RopeObj* rope) { return rope ? rope->mRopeState : ROPE_IDLE; }
    // 0 no contact, 2 a flaming arrow head, 3 any other contact, for the box
    // the bug update stored in gBugHitBox.
    static int CheckBugHit();
};
