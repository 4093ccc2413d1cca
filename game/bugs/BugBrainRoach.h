// The cockroach: a fast pipe crawler that may turn back at any corner and
// dashes, eased, along long stretches.
#pragma once

#include "game/bugs/BugBrainCrawler.h"

class BugBrainRoach : public BugBrainCrawler
{
public:
    BugBrainRoach();

    int EndStun() override { return EndStunBodyB(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;

    void Walk(bool random);

protected:
    BugImg* MakeSprite(int segmentKind) override;
    void OnTurnKey() override { Walk(true); }
};
