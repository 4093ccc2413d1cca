// Thin entry point until `Map` lands: its picture loader, a loading step,
// and what the village calls of the section map.
#pragma once

#include "game/shell/ObjBase.h"

class Map : public ObjBase
{
public:
    Map() = default;
    void SetProgress(int from, int to)
    {
        (void)from;
        (void)to;
        Activate(this, false);
    }
    bool IsFinished() const { return true; }
    static void LoadImages();
};
