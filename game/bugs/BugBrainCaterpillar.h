// One segment of a caterpillar: a chain of 18 that walks the pipes, each
// segment following the route the first one took from every pipe, and
// turns slowly on each corner.
#pragma once

#include "game/bugs/BugBrainCrawler.h"

class BugBrainCaterpillar : public BugBrainCrawler
{
public:
    BugBrainCaterpillar();

    int EndStun() override { return EndStunBodyC(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;

    void Walk();

protected:
    BugImg* MakeSprite(int segmentKind) override;
    void OnTurnKey() override { Walk(); }
};
