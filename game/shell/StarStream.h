// A glowing star on a ballistic arc that leaves a particle trail; five kinds
// differ in trail, trail rate, size, arc and speed. Made once by its owner,
// launched again and again; inactive between flights.
#pragma once

#include "game/shell/ObjBase.h"

class StarStream : public ObjBase
{
public:
    KeyFrame* mFlightKey;
    int mStreamKind;
    int mInterval;

public:
    explicit StarStream(int kind);
    void OnSequenceEvent(ObjBase*) override {}
    bool Update() override;

    // From (x, y) in its parent's coordinates, angle in whole degrees.
    static void Launch(StarStream* stream, float x, float y, int angle);
};
