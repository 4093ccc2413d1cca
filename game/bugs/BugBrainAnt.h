// The ant: a pipe crawler that comes in columns of six, walks beside the
// pipe, switches sides before turning, and turns back or hurries when a
// rope is laid near it.
#pragma once

#include "game/bugs/BugBrainCrawler.h"

class BugBrainAnt : public BugBrainCrawler
{
public:
    int mTurnState = 0; // 0 walking, 1 turning at a corner, 2 waiting for a side switch

    BugBrainAnt();

    void OnSequenceEvent(ObjBase* source) override;
    void OnRopeNear(bool vertical, float x, float y) override;
    int EndStun() override { return EndStunBodyC(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;

    void Walk(bool random);
    void ClearTurnState() { mTurnState = 0; }

protected:
    BugImg* MakeSprite(int segmentKind) override;
    void OnTurnKey() override
    {
        Walk(true);
        mTurnState = 0;
    }

private:
    void Replan(PipeObj* target);
};
