// Thin entry point until `FillObj` lands: what the game widget's loading
// steps call and whether a fill wave has taken the square.
#pragma once

#include "game/shell/ObjBase.h"

class FillObj : public ObjBase
{
public:
    bool mQueued = false;
    bool mKilling = false;

    static void LoadImages();
    bool IsQueued() const { return mQueued; }
    bool IsKilling() const { return mKilling; }
};
