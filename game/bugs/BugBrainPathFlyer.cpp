#include "game/bugs/BugBrainPathFlyer.h"

#include "game/bugs/BugImg.h"

BugBrainPathFlyer::BugBrainPathFlyer(MotionPath** paths, int pathFrames) : mPaths(paths), mPathFrames(pathFrames) {}

void BugBrainPathFlyer::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = MakeSprite();
    mSprite->SetParent(this, nullptr);
    BuildDart();
    BuildFlightPath();
    DartOn();
    Activate(this, false);
}

void BugBrainPathFlyer::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    DartOn();
}

void BugBrainPathFlyer::UpdateFlight()
{
    if (mFlightState != FLIGHT_FLEEING && mStunKind == STUN_NONE && PathFlyable(mPaths[mPathSlot]) &&
        MonkeyScares(this))
    {
        mLeaving = true;
        mFlightState = FLIGHT_FLEEING;
        mAirborne = true;
        StartFlee();
        return;
    }
    if (mFlightState == FLIGHT_WALKING)
    {
        LookAhead();
    }
    else if (mFlightState == FLIGHT_LANDED)
    {
        mAirborne = false;
        mFlightState = FLIGHT_WALKING;
    }
    if (mStunKind == STUN_DANCE && OnUnsafeCell(this))
        Kill(true, true, false);
}

int BugBrainPathFlyer::EndStun()
{
    if (!mAlive)
        return 0;
    SendStunEnd(this, BugObj::EndStun(), true);
    if (OnUnsafeCell(this))
        Kill(true, true, false);
    return 0;
}

int BugBrainPathFlyer::Kill(bool chain, bool animate, bool mark)
{
    return LaunchKill(this, &mDeath, chain, animate, mark, 8);
}

void BugBrainPathFlyer::OnSequenceEvent(ObjBase* source)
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
            DartOn();
            mFlightState = FLIGHT_LANDED;
        }
        else
        {
            Kill(true, true, false);
        }
        break;
    case 7: DartOn(); break;
    case 8: DeleteLater(); break;
    case 9: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
