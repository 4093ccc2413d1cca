// Thin entry point until the level object lands: the play layer bugs hang
// under, the cell bug lists, the score pop-ups, the rope and the banana
// burst a kill reaches.
#pragma once

#include "game/shell/ObjBase.h"

class BugObj;
class RavuvoBonus;
class RopeObj;

class LevelObj : public ObjBase
{
public:
    ObjBase* mPlayLayer = nullptr;
    RopeObj* mRope = nullptr;
    RavuvoBonus* mRavuvoBonus = nullptr;

    void LinkBug(BugObj* bug);
    void UnlinkBug(BugObj* bug);
    void ShowScorePopup(int number, float x, float y);
};
