// The ant's body: a side walker that tells its behaviour when a switch to
// the other side of the pipe is over, and flips on the spot when the ant
// turns back from a rope.
#pragma once

#include "game/bugs/SideWalker.h"

class BugBrainAnt;

class Ant : public SideWalker
{
public:
    BugBrainAnt* mBrain = nullptr;

    Ant();

    static void LoadImages();
    void SetBrain(BugBrainAnt* brain);
    void Flip();

protected:
    void OnSwitchDone() override;

private:
    static Anim* sWalk;
    static Anim* sTurn;
    static Anim* sDance;
};
