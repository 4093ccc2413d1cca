// The fly: walks the field in short darts in random directions and takes
// off along its traced flight path when the monkey's aim moves close by.
#pragma once

#include "game/bugs/BugBrainPathFlyer.h"

class BugBrainFly : public BugBrainPathFlyer
{
public:
    BugBrainFly();

    static void LoadPaths() { LoadFlightPaths(gFlyPaths, "images/path_fly"); }

    bool Update() override;
    void StartFlee() override;

    bool IsBlockedAhead();
    float PickDart(float turn);
    void StartDart(float turn);

protected:
    BugImg* MakeSprite() override;
    void DartOn() override { StartDart(0); }
    void LookAhead() override;
};
