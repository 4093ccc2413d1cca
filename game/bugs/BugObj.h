// Thin entry point until the bug core lands: the registry look-ups, kills
// and rope warning the player, the rope, the darts and the fireball call,
// and the cell links, live count and per-level reset the level uses.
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
    BugObj* mCellPrev = nullptr;
    int mColumn = 0x7FFF;
    int mRow = 0x7FFF;
    bool mRavuvoMark = false;

public:
    virtual int Kill(bool chain, bool animate, bool mark);
    void MarkForRavuvo() { mRavuvoMark = true; }

    static BugObj* FindBugNear(float x, float y, float radius);
    static BugObj* PickRandomTarget();
    static BugObj* RegistryAt(int i);
    static int RegistryCount();
    static void WarnRopeNear(PipeObj* endA, PipeObj* endB, bool vertical);
    static void RetireAll();
};

extern BugHitBox gBugHitBox;
extern int gLiveBugCount;
extern int gBugRegistryCount;
void ResetBugGlobals();

void ResetCombo();
