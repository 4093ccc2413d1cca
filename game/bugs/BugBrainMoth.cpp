#include "game/bugs/BugBrainMoth.h"

#include <cmath>

#include "game/bugs/FlyerGrid.h"
#include "game/bugs/MothObj.h"
#include "game/level/Player.h"
#include "game/shell/GameRandom.h"
#include "game/shell/MotionPath.h"

namespace
{
const float kDegree = 3.1415927f / 180.0f;
} // namespace

BugBrainMoth::BugBrainMoth()
{
    SetName("BugBrainMoth");
    SetKindAndSize(BUG_FLY, 2, 1);
}

void BugBrainMoth::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new MothObj();
    mSprite->SetParent(this, nullptr);
    BuildDart();
    BuildFlightPath();
    StartDart(false);
    Activate(this, false);
}

void BugBrainMoth::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    StartDart(false);
}

bool BugBrainMoth::Update()
{
    if (!BugObj::Update())
        return false;
    if (mLeaving)
        return true;
    if (mCooldown > 0)
        mCooldown -= 1;
    if (!mAlive)
        return true;

    if (mFlightState != FLIGHT_FLEEING && mStunKind == STUN_NONE && PathFlyable(gMothPaths[mPathSlot]) &&
        MonkeyScares(this))
    {
        mLeaving = true;
        mFlightState = FLIGHT_FLEEING;
        mAirborne = true;
        StartFlee();
        return true;
    }
    if (mFlightState == FLIGHT_WALKING)
    {
        if (IsBlockedAhead())
        {
            mCooldown = 120;
            StartDart(true);
        }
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

bool BugBrainMoth::IsBlockedAhead()
{
    return FlyerPathBlocked(mParams[PARAM_X], mParams[PARAM_Y], mDartAngle, 51);
}

void BugBrainMoth::StartDart(bool avoid)
{
    float d = 0;
    float angle = mParams[PARAM_HEADING];
    if (gCurrentPlayer && !avoid && mCooldown == 0)
    {
        float mothX = mWorldParams[PARAM_X];
        float mothY = mWorldParams[PARAM_Y];
        float monkeyX = gCurrentPlayer->mWorldParams[PARAM_X];
        float monkeyY = gCurrentPlayer->mWorldParams[PARAM_Y];
        d = std::sqrt((monkeyX - mothX) * (monkeyX - mothX) + (monkeyY - mothY) * (monkeyY - mothY));
        angle = std::atan2(mothY - monkeyY, monkeyX - mothX);
    }
    angle += (static_cast<int>(GameRandom() % 7) - 3) * kDegree;
    if (d >= 32)
        AimDart(this, &mKeys, angle, 20 + static_cast<int>(GameRandom() % 26), 0.7f, 0.5f);
    else
        AimDart(this, &mKeys, angle, 40, 0, 0);
    mDartAngle = angle;
}

void BugBrainMoth::StartFlee()
{
    MotionPath* path = gMothPaths[mPathSlot];
    int frames = static_cast<int>(path->mCount * 0.155f + static_cast<float>(GameRandom() % 41) + 5);
    StartPathFlight(this, &mKeys, path, frames, &mStartX, &mStartY, &mStartRotation);
}

int BugBrainMoth::EndStun()
{
    if (!mAlive)
        return 0;
    SendStunEnd(this, BugObj::EndStun(), true);
    if (OnUnsafeCell(this))
        Kill(true, true, false);
    return 0;
}

int BugBrainMoth::Kill(bool chain, bool animate, bool mark)
{
    return LaunchKill(this, &mDeath, chain, animate, mark, 8);
}

void BugBrainMoth::OnSequenceEvent(ObjBase* source)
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
            StartDart(false);
            mFlightState = FLIGHT_LANDED;
        }
        else
        {
            Kill(true, true, false);
        }
        break;
    case 7: StartDart(false); break;
    case 8: DeleteLater(); break;
    case 9: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
