// One segment of a centipede: a chain of 16 that follows the head's route,
// cuts the corners and runs four times as fast while the arrows fly.
#pragma once

#include "game/bugs/BugBrainCrawler.h"

class BugBrainCentipede : public BugBrainCrawler
{
public:
    int mLongRun = 0;

    BugBrainCentipede();

    bool Update() override;
    int EndStun() override;
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;

    void Walk();

protected:
    BugImg* MakeSprite(int segmentKind) override;
    void OnTurnKey() override { Walk(); }
};
