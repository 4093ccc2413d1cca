// The roly-poly: a pipe crawler that curls up, rolls fast for four
// stretches, walks one stretch and curls again.
#pragma once

#include "game/bugs/BugBrainCrawler.h"

class BugBrainRolly : public BugBrainCrawler
{
public:
    int mRolling = 0;
    float mFramesPerUnit = 3;
    int mCurlSequence = 0;
    int mRollCount = 0;

    BugBrainRolly();

    void OnSequenceEvent(ObjBase* source) override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    int EndStun() override { return EndStunBodyB(this); }
    int Kill(bool chain, bool animate, bool mark) override;
    void PlaceAtCell(int column, int row) override;

    void Walk(bool random);
    void BuildCurl();

protected:
    BugImg* MakeSprite(int segmentKind) override;
    void OnTurnKey() override { Walk(true); }
};
