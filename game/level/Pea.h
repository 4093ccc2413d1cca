// A battle monkey's dart: it flies from the monkey to a random bug (homing
// on its latest position) and kills it, or without a bug to the left edge.
#pragma once

#include "game/shell/ObjBase.h"

class BugObj;
class KeyFrame;

class Pea : public ObjBase
{
public:
    KeyFrame* mFlightKey = nullptr;
    KeyFrame* mArrivalKey = nullptr;
    BugObj* mTarget = nullptr;

public:
    Pea();
    ~Pea() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    static void Launch(Pea* pea, float x, float y);
};
