#include "game/bugs/BugBrainSkeeter.h"

#include <cmath>

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/bugs/FlyerGrid.h"
#include "game/bugs/Skeeter.h"
#include "game/level/GridCell.h"
#include "game/shell/GameRandom.h"

namespace
{
const float kDegree = 3.1415927f / 180.0f;
} // namespace

BugBrainSkeeter::BugBrainSkeeter()
{
    SetName("BugBrainSkeeter");
    SetKindAndSize(BUG_SKEETER, 2, 1);
    mAirborne = true;
}

void BugBrainSkeeter::BuildFlight()
{
    mLegKey = NewKey(10 + static_cast<int>(GameRandom() % 51), 2, 3);
    Keyed(mLegKey, PARAM_X, 0, MOD_INTERPOLATE);
    Keyed(mLegKey, PARAM_Y, 0, MOD_INTERPOLATE);
    mHoverKey = NewKey(70, 3);
    Keyed(mHoverKey, PARAM_X, 0, MOD_INTERPOLATE);
    Keyed(mHoverKey, PARAM_Y, 0, MOD_INTERPOLATE);
    mReplanKey = NewKey(1, 4);
    Keyed(mReplanKey, PARAM_X, 0, MOD_SET);
    Keyed(mReplanKey, PARAM_Y, 0, MOD_SET);
    mFlightSequence = AddKeySequence(this, {mLegKey, mHoverKey, mReplanKey});
}

void BugBrainSkeeter::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new Skeeter();
    mSprite->SetParent(this, nullptr);
    BuildFlight();
    Activate(this, false);
    PlaySequence(mFlightSequence);
}

void BugBrainSkeeter::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    PlanFlight();
}

bool BugBrainSkeeter::Update()
{
    float dx = mDeltaX;
    if (static_cast<int>(dx) == static_cast<int>(mLastSign))
    {
        mSameSignCount += 1;
        if (mSameSignCount > 20)
            mFacing = dx >= 0 ? 1.0f : -1.0f;
    }
    else
    {
        mLastSign = dx >= 0 ? 1.0f : -1.0f;
        mSameSignCount = 0;
    }

    if (!BugObj::Update())
        return false;
    if (mLeaving)
        return true;
    mFrameCounter += 1;
    if (mAlive)
    {
        mParams[PARAM_SCALE_X] = mFacing;
        UpdateWorld();
        if (IsBlockedAhead())
            PlanFlight();
    }
    return true;
}

bool BugBrainSkeeter::IsBlockedAhead()
{
    return FlyerPathBlocked(mParams[PARAM_X], mParams[PARAM_Y], mFlightAngle, 41);
}

float BugBrainSkeeter::RayLength(float angle, float x, float y)
{
    mTargetCell = nullptr;
    float dx = std::cos(angle);
    float dy = -std::sin(angle);
    for (int i = 0; i < 1400; ++i)
    {
        x += dx;
        y += dy;
        int column = FlyerCell(x);
        int row = FlyerCell(y);
        if (FlyerCellBlocked(column, row, false))
            break;
        mTargetCell = &CellAt(column, row);
    }
    if (!mTargetCell)
        return 0;
    float tx = 31.0f * mTargetCell->column - mParams[PARAM_X];
    float ty = 31.0f * mTargetCell->row - mParams[PARAM_Y];
    return std::sqrt(tx * tx + ty * ty);
}

float BugBrainSkeeter::ChooseHeading()
{
    float best = -1;
    float bestAngle = 0;
    GridCell* bestCell = nullptr;
    for (int degrees = 0; degrees < 360; degrees += 10)
    {
        float angle = degrees * kDegree;
        float length = RayLength(angle, mParams[PARAM_X], mParams[PARAM_Y]);
        if (length > best && mTargetCell)
        {
            best = length;
            bestAngle = angle;
            bestCell = mTargetCell;
        }
    }
    mFlightAngle = bestAngle;
    mTargetCell = bestCell;
    return best;
}

void BugBrainSkeeter::PlanFlight()
{
    if (mFrameCounter > 400 && (GameRandom() & 1) == 0)
        RequestSound(18, 0);
    mFrameCounter = static_cast<int>(GameRandom() % 6) * 20;
    float d = ChooseHeading();
    float x = mParams[PARAM_X];
    float y = mParams[PARAM_Y];
    SetKeyValue(mLegKey, PARAM_X, x);
    SetKeyValue(mLegKey, PARAM_Y, y);
    if (mTargetCell)
    {
        float tx = 31.0f * mTargetCell->column;
        float ty = 31.0f * mTargetCell->row;
        SetKeyLength(mLegKey, static_cast<int>(d * 0.7f + 1));
        SetKeyValue(mHoverKey, PARAM_X, tx);
        SetKeyValue(mHoverKey, PARAM_Y, ty);
        SetKeyValue(mReplanKey, PARAM_X, tx);
        SetKeyValue(mReplanKey, PARAM_Y, ty);
        mHeading = x > tx ? HEADING_LEFT : HEADING_RIGHT;
    }
    else
    {
        SetKeyValue(mHoverKey, PARAM_X, x);
        SetKeyValue(mHoverKey, PARAM_Y, y);
        SetKeyValue(mReplanKey, PARAM_X, x);
        SetKeyValue(mReplanKey, PARAM_Y, y);
    }
    PlaySequence(mFlightSequence);
}

int BugBrainSkeeter::Kill(bool chain, bool animate, bool mark)
{
    return LaunchKill(this, &mDeath, chain, animate, mark, 7.6f);
}

void BugBrainSkeeter::OnSequenceEvent(ObjBase* source)
{
    if (!mPlaced || !source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 2:
    case 3: break;
    case 4: PlanFlight(); break;
    case 5: DeleteLater(); break;
    case 6: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
