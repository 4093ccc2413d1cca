// Thin entry point until the bug core lands: the cell links, the registry
// and the per-level globals the level clears.
#pragma once

#include "game/shell/ObjBase.h"

class BugObj : public ObjBase
{
public:
    int mColumn = 0x7FFF;
    int mRow = 0x7FFF;
    BugObj* mCellNext = nullptr;
    BugObj* mCellPrev = nullptr;
    static void RetireAll() {}
};

extern int gLiveBugCount;
extern int gBugRegistryCount;
void ResetBugGlobals();
