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

BugBrainFly::BugBrainFly() : BugBrainPathFlyer(gFlyPaths, 50)
{
    SetName("BugBrainFly");
    SetKindAndSize(BUG_FLY, 2, 2);
}

BugImg* BugBrainFly::MakeSprite() { return new FlyObj(); }

bool BugBrainFly::Update()
{
    if (!BugObj::Update())
        return false;
    if (mLeaving)
        return true;
    mFrameCounter += 1;
    if (mAlive)
        UpdateFlight();
    return true;
}

void BugBrainFly::LookAhead()
{
    if (IsBlockedAhead())
        StartDart(kPi);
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

// A fly that has walked more than 10 frames since its last dart buzzes off.
void BugBrainFly::StartFlee()
{
    if (mFrameCounter > 10)
        RequestSound(21, static_cast<int>(GameRandom() & 1));
    MotionPath* path = gFlyPaths[mPathSlot];
    mFrameCounter = 0;
    int frames = static_cast<int>(path->mCount * 0.125f + static_cast<float>(GameRandom() % 26));
    StartPathFlight(this, &mKeys, path, frames, &mStartX, &mStartY, &mStartRotation);
}
