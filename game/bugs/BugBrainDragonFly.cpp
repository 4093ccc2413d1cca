#include "game/bugs/BugBrainDragonFly.h"

#include <cmath>
#include <cstdlib>

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/bugs/DragonFly.h"
#include "game/bugs/FlyerGrid.h"
#include "game/level/GridCell.h"

BugBrainDragonFly::BugBrainDragonFly()
{
    SetName("BugBrainDragonFly");
    SetKindAndSize(BUG_DRAGONFLY, 4, 2);
    mAirborne = true;
}

void BugBrainDragonFly::BuildFlight()
{
    mHoverKey = NewKey(100, 2);
    mWindUpKey = NewKey(71, 3);
    mDartKey = NewKey(1, 4);
    mLandKey = NewKey(1, 6);
    for (KeyFrame* key : {mHoverKey, mWindUpKey, mDartKey, mLandKey})
        Keyed(key, PARAM_X, 0, MOD_INTERPOLATE);
    mFlightSequence = AddKeySequence(this, {mHoverKey, mWindUpKey, mDartKey, mLandKey});
}

void BugBrainDragonFly::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new DragonFly();
    mSprite->SetParent(this, nullptr);
    BuildFlight();
    PlaySequence(mFlightSequence);
    Activate(this, false);
}

void BugBrainDragonFly::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    PlanDart();
}

bool BugBrainDragonFly::Update()
{
    if (!BugObj::Update())
        return false;
    if (!mAlive || mLeaving)
        return true;
    int column = FlyerCell(mParams[PARAM_X]);
    int row = FlyerCell(mParams[PARAM_Y]);
    if (!IsOnGrid(column, row) || CellHasPipe(column, row))
        Kill(true, true, false);
    else if (IsBlockedAhead())
        PlanDart();
    return true;
}

bool BugBrainDragonFly::IsBlockedAhead()
{
    int row = FlyerCell(mParams[PARAM_Y]);
    float step = mHeading == HEADING_RIGHT ? 2.0f : -2.0f;
    float x = mParams[PARAM_X];
    for (int i = 0; i < 31; ++i)
    {
        x += step;
        if (FlyerCellBlocked(FlyerCell(x), row, false))
            return true;
    }
    return false;
}

void BugBrainDragonFly::FindRunEnd()
{
    int step = mParams[PARAM_SCALE_X] > 0 ? 1 : -1;
    mHeading = step > 0 ? HEADING_RIGHT : HEADING_LEFT;
    mTargetCell = nullptr;
    if (!IsOnGrid(mColumn, mRow))
        return;
    int column = mColumn;
    int passed = 0;
    while (passed < 40)
    {
        int next = column + step;
        if (next < 0 || next > 39 || CellHasPipe(next, mRow))
            break;
        column = next;
        passed += 1;
    }
    int target = passed > 6 ? column + step - 3 * step : column;
    if (std::abs(target - mColumn) <= 3)
        return;
    mTargetCell = &CellAt(target, mRow);
}

void BugBrainDragonFly::PlanDart()
{
    mParams[PARAM_SCALE_X] = mParams[PARAM_SCALE_X] < 0 ? 1.0f : -1.0f;
    UpdateWorld();
    FindRunEnd();
    float x = mParams[PARAM_X];
    SetKeyValue(mHoverKey, PARAM_X, x);
    SetKeyValue(mWindUpKey, PARAM_X, x);
    SetKeyValue(mDartKey, PARAM_X, x);
    if (mTargetCell)
    {
        float targetX = 31.0f * mTargetCell->column;
        SetKeyValue(mLandKey, PARAM_X, targetX);
        SetKeyLength(mDartKey, static_cast<int>(std::fabs(targetX - x) / 7));
    }
    else
    {
        SetKeyValue(mLandKey, PARAM_X, x);
    }
    PlaySequence(mFlightSequence);
}

bool BugBrainDragonFly::Stun(int kind, int frames)
{
    if (BugObj::Stun(kind, frames) && mSprite)
    {
        bool dancing = mSprite->mDancing;
        if (kind == STUN_DANCE)
            mSprite->Command(100, frames, 0);
        else if (kind == STUN_DAZED && !dancing)
            mSprite->Command(102, frames, 0);
        else if (kind == STUN_SHOCKED && !dancing)
            mSprite->Command(104, frames, 0);
    }
    return false;
}

int BugBrainDragonFly::Kill(bool chain, bool animate, bool mark)
{
    return LaunchKill(this, &mDeath, chain, animate, mark, 8);
}

void BugBrainDragonFly::OnSequenceEvent(ObjBase* source)
{
    if (!mPlaced || !source || !source->mCurrentKeyFrame)
        return;
    KeyFrame* key = source->mCurrentKeyFrame;
    int length = KeyLength(key);
    switch (key->mEventId)
    {
    case 2:
        if (mSprite)
            mSprite->Command(110, length, 0);
        break;
    case 3:
        if (mSprite)
            mSprite->Command(111, length, 0);
        RequestSound(19, 0);
        break;
    case 4:
        if (mSprite)
            mSprite->Command(112, length, 0);
        RequestSound(48, 0);
        break;
    case 6:
        if (mSprite)
            mSprite->Command(113, length, 0);
        PlanDart();
        break;
    case 7: DeleteLater(); break;
    case 8: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
