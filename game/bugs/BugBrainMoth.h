// The moth: creeps towards the player's monkey in short darts, hovers when
// close or blocked, and takes off along its traced path when the monkey's
// aim moves close by. It stores the fly's kind number.
#pragma once

#include "game/bugs/BugBrainPathFlyer.h"

class BugBrainMoth : public BugBrainPathFlyer
{
public:
    int mCooldown = 0;

    BugBrainMoth();

    static void LoadPaths() { LoadFlightPaths(gMothPaths, "images/path_moth"); }

    bool Update() override;
    void StartFlee() override;

    bool IsBlockedAhead();
    void StartDart(bool avoid);

protected:
    BugImg* MakeSprite() override;
    void DartOn() override { StartDart(false); }
    void LookAhead() override;
};
