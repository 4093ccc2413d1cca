#include "game/bugs/BugBrainFly.h"

#include <cmath>

#include "game/bugs/FlyObj.h"
#include "game/bugs/FlyerGrid.h"
#include "game/level/GridCell.h"
#include "game/shell/GameRandom.h"
#include "game/shell/MotionPath.h"

namespace
{
const float kPi = 3.1415927f;
const float kDegree = kPi / 180.0f;
} // namespace

BugBrainFly::BugBrainFly()
{
    SetName("BugBrainFly");
    SetKindAndSize(BUG_FLY, 2, 2);
}

void BugBrainFly::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new FlyObj();
    mSprite->SetParent(this, nullptr);
    BuildDart();
    BuildFlightPath();
    StartDart(0);
    Activate(this, false);
}

void BugBrainFly::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    StartDart(0);
}

bool BugBrainFly::Update()
{
    if (!BugObj::Update())
        return false;
    if (mLeaving)
        return true;
    mFrameCounter += 1;
    if (!mAlive)
        return true;

    MotionPath* path = gFlyPaths[mPathSlot];
    if (mFlightState != FLIGHT_FLEEING && mStunKind == STUN_NONE && PathFlyable(path) && MonkeyScares(this))
    {
        mLeaving = true;
        mFlightState = FLIGHT_FLEEING;
        mAirborne = true;
        if (mFrameCounter > 10)
            RequestSound(21, static_cast<int>(GameRandom() & 1));
        StartFlee();
        return true;
    }
    if (mFlightState == FLIGHT_WALKING)
    {
        if (IsBlockedAhead())
            StartDart(kPi);
    }
    else if (mFlightState == FLIGHT_LANDED)
    {
        mAirborne = false;
        mFlightState = FLIGHT_WALKING;
    }
    if (mStunKind == STUN_DANCE && OnUnsafeCell(this))
        Kill(true, true, false);
    return true;
}

bool BugBrainFly::IsBlockedAhead()
{
    int column = FlyerCell(mParams[PARAM_X]);
    int row = FlyerCell(mParams[PARAM_Y]);
    if (!IsOnGrid(column, row))
    {
        Kill(true, true, false);
        return false;
    }
    if (CellHasPipe(column, row))
        return false;
    return FlyerPathBlocked(mParams[PARAM_X], mParams[PARAM_Y], mDartAngle, 70);
}

float BugBrainFly::PickDart(float turn)
{
    mFrameCounter = 0;
    float base = std::trunc(mParams[PARAM_HEADING] + turn);
    int r = static_cast<int>(GameRandom() % 11) - 5;
    float offset = turn == 0 ? r * 20 * kDegree : r * kDegree;
    return base + offset;
}

void BugBrainFly::StartDart(float turn)
{
    float angle = PickDart(turn);
    AimDart(this, &mKeys, angle, 15 + static_cast<int>(GameRandom() % 26), 0.8f, 0.6f);
    mDartAngle = angle;
}

void BugBrainFly::StartFlee()
{
    MotionPath* path = gFlyPaths[mPathSlot];
    mFrameCounter = 0;
    int frames = static_cast<int>(path->mCount * 0.125f + static_cast<float>(GameRandom() % 26));
    StartPathFlight(this, &mKeys, path, frames, &mStartX, &mStartY, &mStartRotation);
}

int BugBrainFly::EndStun()
{
    if (!mAlive)
        return 0;
    SendStunEnd(this, BugObj::EndStun(), true);
    if (OnUnsafeCell(this))
        Kill(true, true, false);
    return 0;
}

int BugBrainFly::Kill(bool chain, bool animate, bool mark)
{
    return LaunchKill(this, &mDeath, chain, animate, mark, 8);
}

void BugBrainFly::OnSequenceEvent(ObjBase* source)
{
    if (!mPlaced || !source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 3:
    case 6: break;
    case 4: mLeaving = false; break;
    case 5:
        if (!OnUnsafeCell(this))
        {
            StartDart(0);
            mFlightState = FLIGHT_LANDED;
        }
        else
        {
            Kill(true, true, false);
        }
        break;
    case 7: StartDart(0); break;
    case 8: DeleteLater(); break;
    case 9: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
