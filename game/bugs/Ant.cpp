#include "game/bugs/Ant.h"

#include "game/bugs/BugBrainAnt.h"
#include "game/bugs/BugKeys.h"

Anim* Ant::sWalk = nullptr;
Anim* Ant::sTurn = nullptr;
Anim* Ant::sDance = nullptr;

void Ant::LoadImages()
{
    sWalk = LoadBugStrip("images/ant_walk", 96, 73, 30);
    sTurn = LoadBugStrip("images/ant_turn", 96, 73, 30);
    sDance = LoadBugStrip("images/ant_dance", 96, 96, 30);
}

Ant::Ant() : SideWalker(sWalk, sTurn, sDance, 50) { SetObjectName(this, "Ant"); }

void Ant::SetBrain(BugBrainAnt* brain)
{
    mBrain = brain;
    SetParent(brain, nullptr);
}

void Ant::Flip()
{
    SetParam(PARAM_FRAME, 0);
    SetKeyValue(mWalkKeys[0], PARAM_Y, -KeyValue(mWalkKeys[0], PARAM_Y));
    SetKeyValue(mWalkKeys[1], PARAM_Y, -KeyValue(mWalkKeys[1], PARAM_Y));
    PlaySequence(mWalkSequence);
}

void Ant::OnSwitchDone()
{
    if (mBrain)
        mBrain->ClearTurnState();
}
