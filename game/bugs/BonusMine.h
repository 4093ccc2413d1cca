// The mine: dropped on the field it arms itself, kills each bug that comes
// within 70 and blasts everything within 256 17 frames after the last one.
#pragma once

#include "game/bugs/Bonus.h"

class StarStream;

class BonusMine : public Bonus
{
public:
    static const int kStreams = 36;
    int mHeldSequence = -1;
    int mDropSequence = -1;
    int mFuseSequence = -1;
    int mAfterBlastSequence = -1;
    bool mArmed = false;
    StarStream* mStreams[kStreams] = {};

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Init(int type) override;
    void Reset() override;
    void Use() override;
    bool Deploy() override;
};
