// A firework rocket: rises almost straight up with a sparkling trail, then
// bursts with a sound, a radial flash, a ring of puffs and sometimes eight
// star streams. Made once, launched again and again; inactive between.
#pragma once

#include "game/shell/ObjBase.h"

class StarStream;

const int kFireWorksStreams = 8;

class FireWorks : public ObjBase
{
public:
    StarStream* mStreams[kFireWorksStreams];
    bool mRising;
    KeyFrame* mRiseKey;
    KeyFrame* mBurstKey;
    int mRiseSequence;

public:
    FireWorks();
    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    // From (x, y) in its parent's coordinates.
    static void Launch(FireWorks* rocket, float x, float y);
};
