// The disco: a disco ball comes down over the dimmed field, every bug
// dances and every kill pays bananas, for 600 frames.
#pragma once

#include "game/bugs/Bonus.h"

class BonusDisco : public Bonus
{
public:
    bool mFinishing = false;
    int mCountDown = -99;
    int mEnterSequence = -1;
    int mLoopSequence = -1;
    int mLeaveSequence = -1;
    bool mDimmed = false;
    bool mLooping = false;
    bool mSoundOn = false;
    bool mEndRequested = false;

    ~BonusDisco() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    bool OnBugsCleared() override;
    void Use() override;

    void BuildSequences();
};
