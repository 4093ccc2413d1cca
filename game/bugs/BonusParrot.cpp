#include "game/bugs/BonusParrot.h"

#include <cmath>

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/level/GridCell.h"
#include "game/level/PipeObj.h"
#include "game/level/PipeShape.h"
#include "game/shell/KeyFrame.h"

namespace
{
const int kStandFrames = 20;

void KeyPosition(KeyFrame* key, float x, float y)
{
    key->mValues[PARAM_X] = x;
    key->mValues[PARAM_Y] = y;
}

float PipeX(const PipeObj* pipe) { return pipe->mParams[PARAM_X]; }
float PipeY(const PipeObj* pipe) { return pipe->mParams[PARAM_Y]; }
} // namespace

void BonusParrot::Init(int type)
{
    Bonus::Init(type);
    mLeaving = mFound = mWalking = false;
    mTarget = nullptr;
    BuildSequences();
}

void BonusParrot::BuildSequences()
{
    Anim* fly = gBonusStrips.mParrotFly;
    Anim* walk = gBonusStrips.mParrotWalk;
    Anim* peck = gBonusStrips.mParrotPeck;
    auto held = [fly](int length, float alpha, float scale, float frame) {
        return MakeKey(length, 0,
                       {{PARAM_ALPHA, alpha, kToNext},
                        {PARAM_SCALE_X, scale, kToNext},
                        {PARAM_SCALE_Y, scale, kToNext},
                        {PARAM_FRAME, frame, kToNext},
                        {PARAM_ROTATION, 0.034906585f, kHold}},
                       fly);
    };
    KeyFrame* flap = held(22, 1, 1, 10);
    mHeldSequence = AddKeySequence(this, {held(5, 0, 0, 0), flap, held(22, 1, 1, 0)}, flap);

    auto moving = [](int length, int event, Anim* strip, int frames, float offsetY, int easing) {
        KeyFrame* key = MakeKey(length, event,
                                {{PARAM_X, 0, kToNext},
                                 {PARAM_Y, 0, kToNext},
                                 {PARAM_OFFSET_Y, offsetY, kHold},
                                 {PARAM_ALPHA, 1, kHold},
                                 {PARAM_SCALE_X, 1, kHold},
                                 {PARAM_SCALE_Y, 1, kHold},
                                 Count(PARAM_FRAME, 50, (float)frames)},
                                strip, easing);
        return key;
    };
    mFlightKey = moving(40, 0, fly, 11, 0, 1);
    mLandingKey = moving(0, 5, fly, 11, -42, 0);
    mFlightSequence = AddKeySequence(this, {mFlightKey, mLandingKey});
    mWalkKeys[0] = moving(kStandFrames, 8, walk, 20, -42, 0);
    mWalkKeys[1] = moving(kStandFrames, 8, walk, 20, -42, 0);
    mWalkSequence = AddKeySequence(this, {mWalkKeys[0], mWalkKeys[1]}, mWalkKeys[0]);
    auto pecking = [peck](int length, int event, float frame) {
        return MakeKey(length, event, {{PARAM_FRAME, frame, kToNext}}, peck);
    };
    mPeckKeys[0] = pecking(17, 0, 0);
    mPeckKeys[1] = pecking(17, 9, 16);
    mPeckKeys[2] = pecking(0, 10, 0);
    mPeckSequence = AddKeySequence(this, {mPeckKeys[0], mPeckKeys[1], mPeckKeys[2]});
    mFlyOffKey = moving(300, 0, fly, 11, -42, 1);
    mFlyOffEndKey = moving(0, 11, fly, 11, -42, 0);
    mLeaveSequence = AddKeySequence(this, {mFlyOffKey, mFlyOffEndKey});
}

void BonusParrot::Use()
{
    SetCaption("PARROT HELPER");
    Bonus::Use();
    mFacing = 1;
    HoldOnMonkey(64, 0, 5.5f, 1, mHeldSequence);
}

bool BonusParrot::TurnAim()
{
    if (!Bonus::TurnAim())
        return false;
    mFacing = mAimDirection == 2 || mAimDirection == 3 ? -1 : 1;
    return true;
}

PipeObj* BonusParrot::NearestHorizontalPipe(float x, float y)
{
    PipeObj* best = nullptr;
    float bestDistance = 0;
    for (int row = 0; row < kGridRows; ++row)
        for (int col = 0; col < kGridColumns; ++col)
        {
            PipeObj* pipe = CellAt(col, row).pipe;
            if (pipe == nullptr || !pipe->IsActive() || pipe->mShape != PIPE_HORIZONTAL)
                continue;
            float dx = PipeX(pipe) - x, dy = PipeY(pipe) - y;
            float d = std::sqrt(dx * dx + dy * dy);
            if (best == nullptr || d < bestDistance)
            {
                best = pipe;
                bestDistance = d;
            }
        }
    return best;
}

PipeObj* BonusParrot::RowEnd(PipeObj* pipe, int heading)
{
    // Links along a row move one way only; the bound guards a broken net.
    for (int steps = 0; pipe != nullptr && pipe->mLinks[heading] != nullptr && steps < kGridColumns; ++steps)
        pipe = pipe->mLinks[heading];
    return pipe;
}

bool BonusParrot::Deploy()
{
    if (mBonusState != BONUS_HELD)
        return false;
    UpdateWorld();
    ObjBase* oldParent = mParent;
    MoveToField(this);
    float a = mParams[PARAM_X], d = mParams[PARAM_Y];
    PipeObj* pipe = NearestHorizontalPipe(a, d);
    if (pipe == nullptr)
    {
        SetParent(oldParent, nullptr);
        SetParam(PARAM_X, 64);
        SetParam(PARAM_Y, 0);
        return false;
    }
    BugObj::RequestSound(31, 0);
    mBonusState = BONUS_DEPLOYED;
    SetParam(PARAM_X, 0);
    SetParam(PARAM_Y, 0);
    SetParam(PARAM_DEPTH, 5);
    mCurrentPipe = pipe;
    float dx = PipeX(pipe) - a, dy = PipeY(pipe) - d;
    KeyPosition(mFlightKey, a, d);
    mFlightKey->SetLength((int)(std::sqrt(dx * dx + dy * dy) * 0.25f + 32));
    KeyPosition(mLandingKey, PipeX(pipe), PipeY(pipe));
    mFacing = PipeX(pipe) < a ? -1 : 1;
    PlaySequence(mFlightSequence);
    UpdateWorld();
    return true;
}

void BonusParrot::WalkTo(KeyFrame* key, float x, float y)
{
    KeyPosition(key, x, y);
    KeyFrame* next = key->mNext;
    if (mNextPipe == nullptr)
    {
        // No link that way: stand a while, then turn round.
        KeyPosition(next, x, y);
        key->SetLength(kStandFrames);
        return;
    }
    KeyPosition(next, PipeX(mNextPipe), PipeY(mNextPipe));
    int length = 2 * (int)std::fabs(PipeX(mNextPipe) - x);
    key->SetLength(length > 0 ? length : kStandFrames);
}

void BonusParrot::OnSequenceEvent(ObjBase* source)
{
    int event = source == this && mCurrentKeyFrame != nullptr ? mCurrentKeyFrame->mEventId : 0;
    switch (event)
    {
    case 5: // landed
        mWalking = true;
        SetParam(PARAM_FRAME, 0);
        BugObj::RequestSound(31, 0);
        mTarget = nullptr;
        mFacing = -mFacing;
        mNextPipe = mCurrentPipe->mLinks[mFacing > 0 ? HEADING_RIGHT : HEADING_LEFT];
        PlaySequence(mWalkSequence);
        WalkTo(mWalkKeys[0], PipeX(mCurrentPipe), PipeY(mCurrentPipe));
        break;
    case 8: // the next walk key frame begins
        if (mNextPipe != nullptr)
            mCurrentPipe = mNextPipe;
        mTarget = nullptr;
        BugObj::RequestSound(31, 0);
        mFacing = -mFacing;
        mNextPipe = RowEnd(mCurrentPipe, mFacing > 0 ? HEADING_RIGHT : HEADING_LEFT);
        if (mNextPipe == mCurrentPipe)
            mNextPipe = nullptr;
        WalkTo(mCurrentKeyFrame, PipeX(mCurrentPipe), PipeY(mCurrentPipe));
        break;
    case 9: // the peck lands
        if (BugObj::IsRegistered(mTarget) && mTarget->mAlive)
        {
            mTarget->MarkForRavuvo();
            mTarget->Kill(true, true, false);
            mTarget = nullptr;
            BugObj::RequestSound(32, 0);
        }
        break;
    case 10: // the peck is over: walk on from here
    {
        PipeObj* under = IsOnGrid(mCellColumn, mCellRow) ? CellAt(mCellColumn, mCellRow).pipe : nullptr;
        if (under != nullptr && under->mShape == PIPE_HORIZONTAL)
        {
            if (mNextPipe != nullptr)
                mCurrentPipe = mNextPipe;
            mNextPipe = under->mLinks[mFacing > 0 ? HEADING_RIGHT : HEADING_LEFT];
        }
        else if (under != nullptr)
        {
            mCurrentPipe = under;
            mNextPipe = under->mLinks[mFacing < 0 ? HEADING_RIGHT : HEADING_LEFT];
        }
        mTarget = nullptr;
        PlaySequence(mWalkSequence);
        WalkTo(mWalkKeys[0], mParams[PARAM_X], mParams[PARAM_Y]);
        break;
    }
    case 11: Reset(); break;
    default: Bonus::OnSequenceEvent(source); break;
    }
}

void BonusParrot::SearchBug()
{
    PipeObj* under = IsOnGrid(mCellColumn, mCellRow) ? CellAt(mCellColumn, mCellRow).pipe : nullptr;
    if (under != nullptr && under->mShape == PIPE_CORNER)
        return;
    int firstCol = mFacing > 0 ? mCellColumn - 1 : mCellColumn - 2;
    for (int row = mCellRow - 3; row <= mCellRow + 2; ++row)
        for (int col = firstCol; col <= firstCol + 3; ++col)
        {
            if (!IsOnGrid(col, row))
                continue;
            for (BugObj* bug = CellAt(col, row).mFirstBug; bug != nullptr; bug = bug->mCellNext)
                if (bug->mAlive)
                {
                    mTarget = bug;
                    mFound = true;
                    return;
                }
        }
}

bool BonusParrot::Update()
{
    if (!Bonus::Update())
        return false;
    HoldRotationAtZero();
    mParams[PARAM_SCALE_X] = std::fabs(mParams[PARAM_SCALE_X]) * (float)mFacing;
    UpdateWorld();
    mCellColumn = (int)((mParams[PARAM_X] + 15.5f) / 31);
    mCellRow = (int)((mParams[PARAM_Y] + 15.5f) / 31);
    // A bug deleted during the peck is let go.
    if (!BugObj::IsRegistered(mTarget))
        mTarget = nullptr;
    if (mLeaving || !mWalking || mTarget != nullptr)
        return true;
    SearchBug();
    if (mFound)
    {
        mFound = false;
        SetParam(PARAM_FRAME, 0);
        PlaySequence(mPeckSequence);
    }
    return true;
}

void BonusParrot::Stop()
{
    if (mLeaving)
        return;
    mLeaving = true;
    BugObj::RequestSound(32, 0);
    KeyPosition(mFlyOffKey, mParams[PARAM_X] - mBaseParams[PARAM_X], mParams[PARAM_Y] - mBaseParams[PARAM_Y]);
    KeyPosition(mFlyOffEndKey, mFacing > 0 ? 2000.0f : -300.0f, mFlyOffKey->mValues[PARAM_Y] - 64);
    PlaySequence(mLeaveSequence);
}

bool BonusParrot::OnBugsCleared()
{
    Stop();
    return true;
}

void BonusParrot::Reset()
{
    ReleaseIfHeld();
    Bonus::Reset();
    mLeaving = mFound = mWalking = false;
    mTarget = nullptr;
    mFacing = 1;
}
