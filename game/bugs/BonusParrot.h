// The parrot: sent from the monkey to the nearest horizontal pipe, it paces
// that pipe row from end to end and pecks to death every live bug that
// comes close, until it is stopped and flies off the screen.
#pragma once

#include "game/bugs/Bonus.h"

class BugObj;
class PipeObj;

class BonusParrot : public Bonus
{
public:
    bool mLeaving = false;
    bool mFound = false;
    bool mWalking = false;
    PipeObj* mCurrentPipe = nullptr;
    PipeObj* mNextPipe = nullptr;
    BugObj* mTarget = nullptr;
    KeyFrame* mFlightKey = nullptr;
    KeyFrame* mLandingKey = nullptr;
    KeyFrame* mWalkKeys[2] = {};
    KeyFrame* mPeckKeys[3] = {};
    KeyFrame* mFlyOffKey = nullptr;
    KeyFrame* mFlyOffEndKey = nullptr;
    int mHeldSequence = -1;
    int mFlightSequence = -1;
    int mWalkSequence = -1;
    int mPeckSequence = -1;
    int mLeaveSequence = -1;
    int mCellColumn = 0;
    int mCellRow = 0;
    // 1 facing right, -1 left: the sign the parrot's scale x is drawn with.
    int mFacing = 1;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    bool OnBugsCleared() override;
    void Use() override;
    bool TurnAim() override;
    bool Deploy() override;

    // The horizontal pipe piece nearest to (x, y); ties keep the first in
    // row order. Null when there is none.
    static PipeObj* NearestHorizontalPipe(float x, float y);
    // The far end of the pipe row from pipe along heading's links.
    static PipeObj* RowEnd(PipeObj* pipe, int heading);

private:
    void BuildSequences();
    // Walks from (x, y) to the next pipe in the given key frame; a missing
    // next pipe makes the parrot stand where it is.
    void WalkTo(KeyFrame* key, float x, float y);
    void SearchBug();
};
