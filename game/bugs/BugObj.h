// Thin entry point until the bug core lands: the registry look-ups, kills
// and rope warning the player, the rope and the darts call.
#pragma once

#include "game/shell/ObjBase.h"

class BugImg;
class PipeObj;

struct BugHitBox
{
    float mX, mY, mW, mH;
};

class BugObj : public ObjBase
{
public:
    BugImg* mSprite = nullptr;
    BugObj* mCellNext = nullptr;
    bool mRavuvoMark = false;

public:
    virtual int Kill(bool chain, bool animate, bool mark);
    void MarkForRavuvo() { mRavuvoMark = true; }

    static BugObj* FindBugNear(float x, float y, float radius);
    static BugObj* PickRandomTarget();
    static void WarnRopeNear(PipeObj* endA, PipeObj* endB, bool vertical);
};

extern BugHitBox gBugHitBox;

void ResetCombo();
