// The beetle: a pipe crawler that walks beside the pipe, switches sides
// before turning and speeds up, eased, on long stretches.
#pragma once

#include "game/bugs/BugBrainCrawler.h"

class BugBrainBeetle : public BugBrainCrawler
{
public:
    BugBrainBeetle();

    int EndStun() override { return EndStunBodyC(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;

    void Walk(bool random);

protected:
    BugImg* MakeSprite(int segmentKind) override;
    void OnTurnKey() override { Walk(true); }
};
