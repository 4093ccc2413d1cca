#include "game/bugs/BugBrainBee.h"

#include <cmath>

#include "game/bugs/Bee.h"
#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/bugs/FlyerGrid.h"
#include "game/level/PipeObj.h"
#include "game/level/PipeShape.h"
#include "game/shell/GameRandom.h"

namespace
{
const float kDegree = 3.1415927f / 180.0f;
} // namespace

BugBrainBee::BugBrainBee()
{
    SetName("BugBrainBee");
    SetKindAndSize(BUG_BEE, 2, 1);
    mAirborne = true;
    mPhaseTimer = 700 + static_cast<int>(GameRandom() % 201);
}

void BugBrainBee::BuildFlight()
{
    mFlightKey = NewKey(999);
    Keyed(mFlightKey, PARAM_X, 1, MOD_ADD);
    Keyed(mFlightKey, PARAM_Y, 1, MOD_ADD);
    mStopKey = NewKey(1);
    Keyed(mStopKey, PARAM_X, 0, MOD_ADD);
    Keyed(mStopKey, PARAM_Y, 0, MOD_ADD);
    mFlightSequence = AddKeySequence(this, {mFlightKey, mStopKey});
}

float BugBrainBee::VelocityX() const { return KeyValue(mFlightKey, PARAM_X); }
float BugBrainBee::VelocityY() const { return KeyValue(mFlightKey, PARAM_Y); }

void BugBrainBee::SetSpeed(float speed)
{
    SetKeyValue(mFlightKey, PARAM_X, std::copysign(speed, VelocityX()));
    SetKeyValue(mFlightKey, PARAM_Y, std::copysign(speed, VelocityY()));
}

void BugBrainBee::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new Bee();
    mSprite->SetParent(this, nullptr);
    BuildFlight();
    PlaySequence(mFlightSequence);
    Activate(this, false);
}

void BugBrainBee::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mLastX = mParams[PARAM_X];
    Bounce(1);
}

void BugBrainBee::Spin()
{
    float step = mSpinRate * kDegree;
    mParams[PARAM_ROTATION] += mParams[PARAM_SCALE_X] < 0 ? step : -step;
    mPhaseTimer -= 1;
}

void BugBrainBee::BackToCruise(int timer)
{
    SetSpeed(1);
    mExtraSpeed = 3;
    mPhase = 0;
    mSpinRate = 0;
    mPhaseTimer = timer;
}

bool BugBrainBee::Update()
{
    if (!BugObj::Update())
        return false;
    if (mLeaving)
        return true;

    float x = mParams[PARAM_X];
    switch (mPhase)
    {
    case 0:
        mParams[PARAM_ROTATION] *= 0.95f;
        mExtraSpeed *= 0.95f;
        if (mParams[PARAM_ROTATION] < 0.01f)
        {
            if (std::fabs(mLastX - x) > 0.01f)
                mParams[PARAM_SCALE_X] = x > mLastX ? 1.0f : -1.0f;
            mParams[PARAM_ROTATION] = 0;
        }
        SetSpeed(mExtraSpeed + 1);
        if (mPhaseTimer > 0)
            mPhaseTimer -= 1;
        if (mPhaseTimer <= 0)
        {
            if (mAlive)
                RequestSound(59, 0);
            mParams[PARAM_ROTATION] = 0;
            SetSpeed(1);
            mSpinRate = 0;
            mExtraSpeed = 0;
            mPhase = 1;
            mPhaseTimer = 200;
        }
        break;
    case 1:
    case 2:
        mSpinRate += 0.12f;
        Spin();
        if (mPhaseTimer <= 0)
        {
            if (mPhase == 1)
            {
                SetSpeed(5);
                mPhase = 3;
                mPhaseTimer = 450;
            }
            else
            {
                SetSpeed(0);
                mPhase = 4;
                mPhaseTimer = mHoldTime;
            }
        }
        break;
    case 3:
        Spin();
        if (mPhaseTimer <= 0)
            BackToCruise(900 + static_cast<int>(GameRandom() % 101));
        break;
    case 4:
        Spin();
        if (mPhaseTimer <= 0)
            BackToCruise(static_cast<int>((GameRandom() & 3) + 8) * 100);
        break;
    default: break;
    }

    if (mAlive)
        Bounce(ProbeAhead());
    mLastX = mParams[PARAM_X];
    return true;
}

int BugBrainBee::ProbeAhead()
{
    float stepX = VelocityX() < 0 ? -1.0f : 1.0f;
    float stepY = VelocityY() < 0 ? -1.0f : 1.0f;
    float px = mParams[PARAM_X];
    float py = mParams[PARAM_Y];
    for (int step = 1; step <= 31; ++step)
    {
        px += stepX;
        py += stepY;
        int column = FlyerCell(px);
        int row = FlyerCell(py);
        if (column < 0 || column > 39)
            return 2;
        if (row < 0 || row > 31)
            return 1;
        if (!CellHasPipe(column, row))
            continue;
        if (step <= 8)
        {
            Kill(true, true, false);
            continue;
        }
        switch (CellAt(column, row).pipe->mShape)
        {
        case PIPE_CORNER: return 3;
        case PIPE_HORIZONTAL: return 1;
        case PIPE_VERTICAL: return 2;
        default: break;
        }
    }
    return 0;
}

void BugBrainBee::Bounce(int result)
{
    bool flipX = result == 2;
    bool flipY = result == 1;
    if (result == 3)
    {
        if (GameRandom() & 1)
            flipX = true;
        else
            flipY = true;
    }
    // A wasp the look-ahead has just killed falls through its death sequence;
    // restarting the flight over it would keep it flying dead.
    if ((!flipX && !flipY) || !mAlive)
        return;
    if (flipX)
        SetKeyValue(mFlightKey, PARAM_X, -VelocityX());
    if (flipY)
        SetKeyValue(mFlightKey, PARAM_Y, -VelocityY());
    if (mPhase == 3 && mAlive)
        RequestSound(48, 0);
    PlaySequence(mFlightSequence);
}

bool BugBrainBee::Stun(int kind, int frames)
{
    if (BugObj::Stun(kind, frames) && mSprite)
    {
        if (kind == STUN_DANCE)
        {
            mPhase = 2;
            mPhaseTimer = 100;
            mHoldTime = frames - 100 < 50 ? 50 : frames - 100;
        }
        else if (kind == STUN_DAZED)
            mSprite->Command(102, frames, 0);
        else if (kind == STUN_SHOCKED)
            mSprite->Command(104, frames, 0);
    }
    return false;
}

int BugBrainBee::EndStun()
{
    if (!mAlive)
        return 0;
    int old = BugObj::EndStun();
    if (old == STUN_DANCE && mPhase != 0)
        BackToCruise(static_cast<int>((GameRandom() & 3) + 8) * 100);
    else if (old == STUN_DAZED && mSprite)
        mSprite->Command(103, 0, 0);
    else if (old == STUN_SHOCKED && mSprite)
        mSprite->Command(105, 0, 0);
    return 0;
}

int BugBrainBee::Kill(bool chain, bool animate, bool mark)
{
    return LaunchKill(this, &mDeath, chain, animate, mark, 8);
}

void BugBrainBee::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 5: DeleteLater(); break;
    case 6: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
