// The banana bursts of a level: eight banana bunches that fly from a point
// to the banana counter, each paying the profile its bananas on arrival.
#pragma once

#include "game/shell/ObjBase.h"

class KeyFrame;

class RavuvoBonus : public ObjBase
{
public:
    static const int kBananas = 8;
    ObjBase* mBananas[kBananas] = {};
    ObjBase* mGlows[kBananas] = {};
    KeyFrame* mStartKeys[kBananas] = {};
    KeyFrame* mDriftKeys[kBananas] = {};
    KeyFrame* mRiseKeys[kBananas] = {};
    int mNextBanana = 0;

    RavuvoBonus();
    void OnSequenceEvent(ObjBase* source) override;

    static void LoadImages();
    // Sends the next banana from (x, y).
    void Burst(float x, float y);
};
